/*
 * Installs a console font for the user as a TTF, an OTB and a fontconfig rule, and takes the three
 * away again. PlacesOf derives every path from the family name and the environment, so
 * uninstalling finds what installing wrote without a record of it. Installing builds both fonts
 * and looks for links and taken names before it writes; then it runs fc-cache and asks fc-match
 * whether each name leads to its file. fontconfig is reached through its command line tools, which
 * RunTool starts and waits for. A failure after the writing begins does not undo what is written.
 */
#include "tools/glyphfont/install.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

// POSIX leaves this declaration to the program. RunTool hands the environment on, so the tools see
// the same HOME and XDG variables as XdgFolder.
extern char** environ;

namespace glyphfont {

namespace {

// The bitmap font's family is the outline font's and this: fontconfig never has two files of
// one family to choose from.
constexpr char kBitmapSuffix[] = " Bitmap";
// Our files among the user's: a folder of our own in the font folder, a prefix in conf.d (its
// number puts the rule among the user's own, before Debian's 70-no-bitmaps.conf, though an
// accepted font passes whatever rejects it).
constexpr char kFontFolder[] = "glyphcraft";
constexpr char kRulePrefix[] = "50-glyphcraft-";

// The paths of one family's installation, all absolute, since XdgFolder returns nothing else.
struct Places {
  std::string fonts;   // the user's font folder, which fc-cache runs on
  std::string folder;  // ours in it
  std::string rules;   // fontconfig's conf.d
  std::string ttf, otb, rule;
};

// An XDG base folder: the variable where it holds an absolute path (a relative one is to be
// ignored), else `fallback` in the home folder.
std::string XdgFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  // An empty variable fails this test too and counts as unset.
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    throw Failure(std::string("neither ") + variable +
                  " nor HOME names a folder: no place for the fonts");
  }
  return std::string(home) + "/" + fallback;
}

// With HOME=/home/u, no XDG variables and the family "Foo", the fonts are "Foo.ttf" and "Foo
// Bitmap.otb" in /home/u/.local/share/fonts/glyphcraft, and the rule is "50-glyphcraft-Foo
// Bitmap.conf" in /home/u/.config/fontconfig/conf.d.
Places PlacesOf(const std::string& family) {
  Places places;
  places.fonts = XdgFolder("XDG_DATA_HOME", ".local/share") + "/fonts";
  places.folder = places.fonts + "/" + kFontFolder;
  places.rules = XdgFolder("XDG_CONFIG_HOME", ".config") + "/fontconfig/conf.d";
  places.ttf = places.folder + "/" + family + ".ttf";
  places.otb = places.folder + "/" + family + kBitmapSuffix + ".otb";
  places.rule = places.rules + "/" + kRulePrefix + family + kBitmapSuffix + ".conf";
  return places;
}

// Compares device and inode, so two spellings of one path, or a link and its target, are the same
// file. False when either does not exist, as `ours` does not before a first installation, or when
// a path is empty.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Runs the program `argv` names, found on PATH, with standard input from /dev/null and its
// standard error ours; its standard output into `out`. Its exit status; Failure when it cannot
// be started.
int RunTool(const std::vector<std::string>& argv, std::string& out) {
  int pipe_ends[2];
  // O_CLOEXEC closes both ends in the child when the tool starts; the copy that dup2 makes as its
  // standard output does not carry the flag and stays open.
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
    throw Failure("cannot run " + argv[0] + ": " + std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  std::vector<char*> arguments;
  // posix_spawnp wants pointers to non-const char; they point into `argv`, which outlives the
  // call.
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t child = 0;
  // The error comes back as the return value, not in errno, so the messages below use `started`.
  const int started =
      posix_spawnp(&child, argv[0].c_str(), &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Our copy of the write end has to go before the reading starts: while it is open, read would
  // wait for more and never see the end of the output.
  close(pipe_ends[1]);
  if (started != 0) {
    close(pipe_ends[0]);
    throw Failure("cannot run " + argv[0] +
                  (started == ENOENT ? std::string(": it is not installed (Debian's fontconfig)")
                                     : ": " + std::string(std::strerror(started))));
  }
  out.clear();
  char buffer[4096];
  for (;;) {
    // The output is drained before waitpid: a tool that fills the pipe would block, and waiting
    // for it first would hang both.
    const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    out.append(buffer, static_cast<size_t>(got));
  }
  close(pipe_ends[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A tool killed by a signal gives 128 and the signal's number, as in a shell: 137 for SIGKILL
  // (9). That is never 0, so callers take it as a failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// For tools whose output counts only when they succeed: any exit status but 0 is a Failure.
std::string ToolOutput(const std::vector<std::string>& argv) {
  std::string out;
  const int status = RunTool(argv, out);
  if (status != 0) throw Failure(argv[0] + " failed with exit status " + std::to_string(status));
  return out;
}

// The family as a fontconfig pattern names it: a hyphen would start a size.
std::string PatternName(const std::string& family) {
  std::string name;
  for (char c : family) {
    // "Foo-Bar" becomes "Foo\-Bar"; unescaped, fontconfig would take what follows the hyphen for a
    // point size.
    if (c == '-') name += '\\';
    name += c;
  }
  return name;
}

std::string FamilyPattern(const std::string& family) { return ":family=" + PatternName(family); }

// Failure when fontconfig holds a font of `family` other than `ours`.
void ExpectFamilyFree(const std::string& family, const std::string& ours) {
  const std::string files =
      ToolOutput({"fc-list", "-f", "%{file}\n", FamilyPattern(family)});
  size_t start = 0;
  // fc-list prints one path a line by the format above. Our own file is let pass, so a family can
  // be installed again over itself.
  for (size_t end = files.find('\n'); end != std::string::npos;
       start = end + 1, end = files.find('\n', start)) {
    const std::string file = files.substr(start, end - start);
    if (!file.empty() && !SameFile(file, ours)) {
      throw Failure("fontconfig has a font of the family " + family + " already, " + file +
                    "; give the font another name with --name" +
                    (file.find("/" + std::string(kFontFolder) + "/") != std::string::npos
                         ? ", or take that one away with glyphfont uninstall"
                         : ""));
    }
  }
}

// Failure when fontconfig gives `pattern` another file than `ours`.
void ExpectMatch(const std::string& family, const std::string& pattern, const std::string& ours) {
  // fc-match names the nearest font even when none has the family, so its success proves nothing;
  // the file it gives has to be compared.
  const std::string file = ToolOutput({"fc-match", "-f", "%{file}", pattern});
  if (!SameFile(file, ours)) {
    throw Failure("the fonts are written, but fontconfig gives " +
                  (file.empty() ? std::string("no font") : file) + " for " + family +
                  ", not " + ours);
  }
}

// Our files are plain files in our folders: written through a link, one would land elsewhere.
void ExpectNoLink(const std::string& path) {
  std::error_code ignored;
  // A path that does not exist is no link, so a first installation passes.
  if (std::filesystem::is_symlink(path, ignored)) {
    throw Failure(path + " is a symbolic link; glyphfont writes no file outside the font folder "
                         "and fontconfig's");
  }
}

void MakeFolder(const std::string& folder) {
  std::error_code error;
  // A folder that exists already is no error, so `error` is tested and not the return value, which
  // is false then.
  std::filesystem::create_directories(folder, error);
  if (error) throw Failure("cannot make the folder " + folder + ": " + error.message());
}

// The rule accepts by family name. InstallFonts passes the name with the suffix, so it covers the
// bitmap font and not the outline font.
std::string Rule(const std::string& family) {
  return "<?xml version=\"1.0\"?>\n"
         "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
         "<!-- Written by glyphfont install: lets the bitmap font " + family +
         " through the rules that reject bitmap fonts. -->\n"
         "<fontconfig>\n"
         "  <selectfont>\n"
         "    <acceptfont>\n"
         "      <pattern>\n"
         "        <patelt name=\"family\"><string>" + family + "</string></patelt>\n"
         "      </pattern>\n"
         "    </acceptfont>\n"
         "  </selectfont>\n"
         "</fontconfig>\n";
}

void Print(const std::string& line) { std::printf("%s\n", line.c_str()); }

}  // namespace

// Letters and digits are compared as ASCII ranges, whatever the locale. The name becomes part of
// file names, and with '/' and '.' refused it cannot lead to another folder: "Foo-2" passes,
// "-Foo", "Foo " and "a/b" do not.
void ExpectInstallableName(const std::string& family) {
  bool allowed = !family.empty() && family.size() <= kMaxInstalledName;
  for (size_t at = 0; allowed && at < family.size(); ++at) {
    const char c = family[at];
    const bool alphanumeric = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              (c >= '0' && c <= '9');
    allowed = alphanumeric || (at > 0 && (c == '-' || c == '_' || c == ' '));
  }
  // An empty name has `allowed` false already, so back() is not called on it.
  if (allowed && family.back() == ' ') allowed = false;
  if (!allowed) {
    throw UsageError("'" + family +
                     "' cannot name installed fonts: a family name of ASCII letters, digits, "
                     "spaces, hyphens and underscores, a letter or digit first, no space last, "
                     "at most " + std::to_string(kMaxInstalledName) +
                     " characters; give one with --name");
  }
}

void InstallFonts(const ConsoleFont& font, const ExportForm& form, int64_t modified,
                  const std::vector<std::string>& inputs) {
  const std::string& family = form.name;
  const std::string bitmap_family = family + kBitmapSuffix;
  const Places places = PlacesOf(family);
  ExportForm bitmap_form = form;
  bitmap_form.name = bitmap_family;
  // Both fonts are made in memory first, so a failure here, such as a name too long for the
  // format, leaves the disk as it was.
  const std::string ttf = TtfBytes(font, form, modified);
  const std::string otb = OtbBytes(font, bitmap_form, modified);
  // Links are refused before the families are looked up, because SameFile follows them and would
  // take a link's target for our file.
  for (const std::string* path : {&places.ttf, &places.otb, &places.rule}) ExpectNoLink(*path);
  ExpectFamilyFree(family, places.ttf);
  ExpectFamilyFree(bitmap_family, places.otb);

  MakeFolder(places.folder);
  MakeFolder(places.rules);
  WriteOutput(places.ttf, inputs, ttf);
  WriteOutput(places.otb, inputs, otb);
  WriteOutput(places.rule, inputs, Rule(bitmap_family));
  std::string ignored;
  // Runs after the files are written and before fc-match is asked, so that the answers below take
  // the new fonts and the rule into account.
  const int cached = RunTool({"fc-cache", places.fonts}, ignored);
  if (cached != 0) {
    throw Failure("the fonts are written, but fc-cache " + places.fonts +
                  " failed with exit status " + std::to_string(cached));
  }
  ExpectMatch(family, FamilyPattern(family), places.ttf);
  // The size is asked for too, since the OTB holds bitmaps of 16 pixels and no outlines to scale.
  ExpectMatch(bitmap_family, FamilyPattern(bitmap_family) + ":pixelsize=16", places.otb);

  const std::string cell = std::to_string(form.width) + "x16";
  Print("Installed " + family + " (" + cell + "), outlines and bitmaps at 16 and 32 pixels:");
  Print("  " + places.ttf);
  // fontconfig draws a bitmap font unscaled up to a fifth away from its size.
  Print("and " + bitmap_family + ", the bitmaps alone, exact at 12 points from 77 to 115 dpi:");
  // The range of dpi comes from a point being 1/72 inch: 12 points are 12.83 pixels at 77 dpi and
  // 19.17 at 115, just inside 12.8 to 19.2, a fifth either side of 16.
  Print("  " + places.otb);
  Print("  " + places.rule + " (lets it through the rules that reject bitmap fonts)");
  Print("fc-cache has read " + places.fonts + "; fc-match gives these files for the two names.");
  Print("In each program, at 16 pixels (12 points at 96 dpi):");
  const std::string quoted = "'" + family + "'";
  // Ends with the closing quote that each command below opens. The quotes keep the shell from
  // splitting a name at its spaces and from eating the backslash before a hyphen.
  const std::string pattern = PatternName(family) + ":pixelsize=16'";
  const std::pair<const char*, std::string> lines[] = {
      {"xterm", "xterm -fa '" + pattern},
      {"urxvt", "urxvt -fn 'xft:" + pattern + " -sbg"},
      {"st", "st -f '" + pattern},
      {"kitty", "kitty -o font_family=" + quoted +
                    " -o font_size=12  (draws U+2500-U+259F itself)"},
      {"alacritty", "alacritty -o font.normal.family=" + quoted +
                        " -o font.size=12 -o font.builtin_box_drawing=false"},
      {"GTK, Pango", "the font '" + bitmap_family + " 12', or '" + family + " 16px'"},
      {"web pages", "font: 16px " + quoted},
      {"the console", "glyphfont export FONT.SCR font.psf && setfont font.psf"},
  };
  for (const auto& [program, line] : lines) {
    std::printf("  %-12s %s\n", program, line.c_str());
  }
}

void UninstallFonts(const std::string& family) {
  // Checked before any path is made of the name, since those paths are deleted.
  ExpectInstallableName(family);
  const Places places = PlacesOf(family);
  std::vector<std::string> removed;
  for (const std::string* path : {&places.ttf, &places.otb, &places.rule}) {
    std::error_code error;
    // A missing file returns false without an error, so an installation that lacks some of its
    // files can still be removed. A real error stops the loop and leaves the files after it in
    // place.
    if (std::filesystem::remove(*path, error)) removed.push_back(*path);
    if (error) throw Failure("cannot remove " + *path + ": " + error.message());
  }
  if (removed.empty()) {
    throw Failure(family + " is not installed: there is no " + places.ttf);
  }
  // Our folder goes with its last font; rmdir leaves one that holds anything.
  rmdir(places.folder.c_str());
  std::string ignored;
  // The status is judged only after the list is printed, so the user learns what was removed even
  // when fc-cache fails.
  const int cached = RunTool({"fc-cache", places.fonts}, ignored);
  Print("Removed " + family + ":");
  for (const std::string& path : removed) Print("  " + path);
  if (cached != 0) {
    throw Failure("fc-cache " + places.fonts + " failed with exit status " +
                  std::to_string(cached) + "; fontconfig may list the fonts until it runs");
  }
  Print("fc-cache has read " + places.fonts + ".");
}

}  // namespace glyphfont
