// glyphfont: takes Glyphcraft's font files out to the formats other programs use (the Linux
// console, X11, emulators, sprite sheets) and brings fonts from them in.
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <string_view>

#include "glyphcraft_version.h"
#include "platform/internal/host/cp437.h"
#include "platform/internal/host/png_image.h"
#include "tools/glyphfont/arguments.h"
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"
#include "tools/glyphfont/install.h"

namespace glyphfont {

namespace {

// `paragraph` in lines of at most 80 columns, broken at spaces.
std::string Wrapped(const std::string& paragraph) {
  constexpr size_t kColumns = 80;
  std::string wrapped;
  size_t line_start = 0;
  for (size_t at = 0; at < paragraph.size();) {
    size_t end = paragraph.find(' ', at);
    if (end == std::string::npos) end = paragraph.size();
    if (end - line_start > kColumns && at > line_start) {
      wrapped.back() = '\n';
      line_start = at;
    }
    wrapped.append(paragraph, at, end - at).append(" ");
    at = end + 1;
  }
  if (!wrapped.empty()) wrapped.back() = '\n';
  return wrapped;
}

// The export's and the import's help, each format's lines and lists from the table.
std::string ExportHelp() {
  std::string help = "Writes the font file FONT.SCR in the format of OUT's extension, or F:\n";
  for (const Format* format : Formats()) help += format->export_help;
  return help +
         Wrapped("--name NAME names the font in " +
                 FormatList([](const Format& format) { return format.named_font; },
                            &Format::title) +
                 " (default: FONT.SCR's name). --width 9 makes " +
                 FormatList([](const Format& format) { return format.nine_dots; },
                            &Format::title) +
                 " glyphs of the VGA's 9-dot cell: the 9th dot repeats the 8th for C0h-DFh, the "
                 "line-graphics codes, and is blank for the others.") +
         Wrapped("--base FONT takes every glyph and the Unicode table from the console font "
                 "FONT (" +
                 FormatList([](const Format& format) { return format.base; }, &Format::title) +
                 ", gzipped too) for " +
                 FormatList([](const Format& format) { return format.whole; },
                            &Format::extension) +
                 ", FONT.SCR's 94 glyphs on those its table gives U+0021-U+007E (without a "
                 "table: on codes 33-126); bdf then holds them all.");
}

std::string ImportHelp() {
  std::string help =
      "Writes the characters 33-126 of the font IN as the font file OUT.SCR. IN is, by its\n"
      "content or F:\n";
  for (const Format* format : Formats()) help += format->import_help;
  return help +
         Wrapped("Glyphs of fewer than 16 rows sit in the middle of the cell; of a " +
                 FormatList([](const Format& format) { return format.crop; }, &Format::title) +
                 " font of more, --crop FIRST-LAST keeps the rows FIRST to LAST, counted from 1 "
                 "(--crop 2-17 of 18).") +
         Wrapped("The glyphs of other codes, the space and repeated characters are left out, "
                 "and counted in one line on standard error.");
}

constexpr char kBuiltinHelp[] =
    "Writes the built-in VGA font's 94 printable characters as a font file, to start from.\n";

constexpr char kInstallHelp[] =
    "Installs FONT.SCR for the programs of this user, in the font folder\n"
    "($XDG_DATA_HOME/fonts, else ~/.local/share/fonts) under glyphcraft/:\n"
    "  NAME.ttf         the family NAME, outlines with bitmaps at 16 and 32 pixels, for\n"
    "                   terminals, browsers and Pango;\n"
    "  NAME Bitmap.otb  the family NAME Bitmap, the bitmaps alone, which stay exact at 12\n"
    "                   points where the display is not 96 dpi, with the fontconfig rule\n"
    "                   that lets it through Debian's rejection of bitmap fonts\n"
    "                   ($XDG_CONFIG_HOME/fontconfig/conf.d, else ~/.config/fontconfig/conf.d).\n"
    "Then runs fc-cache on the font folder, checks that fc-match gives the two families from\n"
    "those files, and prints the line that uses them in each program. NAME is FONT.SCR's\n"
    "name without --name: ASCII letters, digits, spaces, hyphens and underscores, at most 48.\n"
    "A name that another font's family has already is refused. --width 9 and --base FONT\n"
    "as for export.\n";

constexpr char kUninstallHelp[] =
    "Takes away the fonts and the rule that glyphfont install wrote for NAME, and runs\n"
    "fc-cache on the font folder again.\n";

constexpr char kShowHelp[] =
    "Draws the glyphs of CHARS (all 94 without it) as text art; --ascii uses # instead of\n"
    "block characters.\n";

// A message as a terminal shows it and does nothing else with it: the messages quote what the
// font files hold, which may be an escape sequence for the terminal. Control characters, C1
// ones and bytes that are no UTF-8 are written as \xHH.
std::string Shown(std::string_view text) {
  std::string shown;
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    const long character = platform::DecodeUtf8(text, at);
    if (character >= 0x20 && character != 0x7F && !(character >= 0x80 && character < 0xA0)) {
      shown.append(text.substr(start, at - start));
      continue;
    }
    if (character < 0) at = start + 1;  // a byte that begins no character stands alone
    for (size_t byte = start; byte < at; ++byte) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[byte]));
      shown += escaped;
    }
  }
  return shown;
}

void PrintWarnings(const std::string& path, const Warnings& warnings) {
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "glyphfont: warning: %s\n", Shown(path + ": " + warning).c_str());
  }
}

// A font file is written where the user asked for one, not under another format's name.
void ExpectFontFileName(const std::string& path) {
  const std::string extension = Extension(path);
  bool other_format = extension == "gz";
  for (const Format* format : Formats()) {
    other_format = other_format || extension == format->extension ||
                   (format->named != nullptr && format->named(path));
  }
  if (other_format) {
    throw UsageError(path + " names a ." + extension +
                     " file, but this writes a font file (.SCR); to convert to ." + extension +
                     " use glyphfont export");
  }
}

bool Written(const Format& format) { return format.write != nullptr; }

// UsageError when `option` is given for a format that cannot hold what it asks for.
void ExpectFormatTakes(const Format& format, bool asked,
                       const std::function<bool(const Format&)>& takes, const std::string& option) {
  if (asked && !takes(format)) {
    throw UsageError(option + " is for " +
                     FormatList([&takes](const Format& other) {
                       return Written(other) && takes(other);
                     }, &Format::extension) +
                     " output; " + format.extension + " cannot hold it");
  }
}

// When the design was last changed: the date the OpenType fonts carry, the same for the same file.
int64_t ModifiedTime(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? int64_t{info.st_mtime} : 0;
}

// The whole font an export in `format` writes: the design in the base font of --base, whose
// path joins the inputs, less the characters the format cannot hold, or in the built-in one.
ConsoleFont ExportedFont(const Arguments& arguments, const Format& format, const ExportJob& job,
                         std::vector<std::string>& inputs) {
  if (!arguments.Has("base")) return ConsoleFontOf(job.design);
  const std::string& base_path = arguments.options.at("base");
  inputs.push_back(base_path);
  Warnings warnings;
  const ConsoleFont base = ReadBaseFont(base_path, warnings);
  ConsoleFont font = ConsoleFontOf(job.design, base, warnings);
  format.fit_table(font, job, warnings);
  PrintWarnings(base_path, warnings);
  return font;
}

int Export(const Arguments& arguments) {
  ExpectPositional(arguments, 2, 2, "FONT.SCR and OUT");
  const std::string& font_path = arguments.positional[0];
  const std::string& out = arguments.positional[1];
  std::string extension = arguments.Has("format") ? Lower(arguments.options.at("format"))
                                                  : Extension(out);
  const Format* found = nullptr;
  for (const Format* format : Formats()) {
    if (Written(*format) && extension == format->extension) found = format;
  }
  if (found == nullptr) {
    throw UsageError(arguments.Has("format")
                         ? "unknown format " + extension + "; " +
                               FormatList(Written, &Format::extension)
                         : "cannot tell the format from the name " + out + "; end it in " +
                               FormatList(Written, &Format::extension, ".") +
                               ", or give --format");
  }
  const Format& format = *found;
  ExportJob job;
  job.form = ExportFormOf(arguments, font_path);
  ExpectFormatTakes(format, job.form.width == kNineDotWidth,
                    [](const Format& other) { return other.nine_dots; }, "--width 9");
  ExpectFormatTakes(format, arguments.Has("name"),
                    [](const Format& other) { return other.named_font; }, "--name");
  if (job.form.full && !format.full) {
    // The other formats hold what they hold whatever is asked: say which, not that it is missing.
    throw UsageError("--full is for " +
                     FormatList([](const Format& other) { return other.full; },
                                &Format::extension) +
                     " output; " + extension +
                     (format.whole ? " always holds all 256 codes"
                                   : " holds the 94 of the font file"));
  }
  ExpectFormatTakes(format, arguments.Has("base"),
                    [](const Format& other) { return other.whole; }, "--base");
  job.psf1 = arguments.Has("psf1");
  if (job.psf1 && extension != "psf") throw UsageError("--psf1 is for PSF output");
  if ((arguments.Has("scale") || arguments.Has("text")) && extension != "png") {
    throw UsageError("--scale and --text are for PNG sheets");
  }
  if (arguments.Has("scale")) {
    const std::string& value = arguments.options.at("scale");
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), job.scale);
    if (error != std::errc() || end != value.data() + value.size() || job.scale < kMinScale ||
        job.scale > kMaxScale) {
      throw UsageError("--scale takes a whole number from 1 to 16, not '" + value + "'");
    }
  }
  if (arguments.Has("text")) {
    job.text = DecodeArgument(arguments.options.at("text"), "--text");
    if (job.text.size() > kMaxSampleLength) {
      throw UsageError("--text takes at most 255 characters");
    }
  }

  job.design = ReadFontFile(font_path);
  job.modified = ModifiedTime(font_path);
  std::vector<std::string> inputs = {font_path};
  job.font = ExportedFont(arguments, format, job, inputs);
  // A BDF over a base font is that whole font, as the other formats are.
  if (arguments.Has("base")) job.form.full = true;
  format.write(job, out, inputs);
  return 0;
}

// --crop FIRST-LAST: at least one row, at most the cell's 16, counted from 1.
RowCrop CropOf(const Arguments& arguments) {
  RowCrop crop;
  if (!arguments.Has("crop")) return crop;
  const std::string& value = arguments.options.at("crop");
  const char* end = value.data() + value.size();
  auto [dash, first_error] = std::from_chars(value.data(), end, crop.first);
  auto [last_end, last_error] =
      dash != end && *dash == '-' ? std::from_chars(dash + 1, end, crop.last)
                                  : std::from_chars_result{dash, std::errc::invalid_argument};
  if (first_error != std::errc() || last_error != std::errc() || last_end != end ||
      crop.first < 1 || crop.last < crop.first || crop.last - crop.first >= kCellRows) {
    throw UsageError("--crop takes FIRST-LAST, the rows to keep counted from 1, at most 16 of "
                     "them (--crop 2-17), not '" + value + "'");
  }
  return crop;
}

int Import(const Arguments& arguments) {
  ExpectPositional(arguments, 2, 2, "IN and OUT.SCR");
  const std::string& in = arguments.positional[0];
  const std::string& out = arguments.positional[1];
  ExpectFontFileName(out);
  const std::string name = arguments.Has("format") ? Lower(arguments.options.at("format")) : "";
  // An unknown --format is a wrong call before the input is read.
  if (!name.empty()) (void)ImportFormatNamed(name);
  const RowCrop crop = CropOf(arguments);
  const std::vector<uint8_t> bytes = ReadInput(in);
  const Format* format = &ImportFormatOf(bytes, in, name);
  if (crop.first > 0 && !format->crop) {
    throw UsageError("--crop is for " +
                     FormatList([](const Format& other) { return other.crop; }, &Format::title, "",
                                " and ") +
                     " fonts; " + in + " is a " + format->name + " font");
  }
  Warnings warnings;
  LeftOut left_out;
  const Design design = DesignOf(format->read(bytes, in), crop, in, warnings, left_out);
  PrintWarnings(in, warnings);
  const std::string left_out_line = LeftOutLine(left_out);
  if (!left_out_line.empty()) {
    std::fprintf(stderr, "glyphfont: %s\n", Shown(in + ": " + left_out_line).c_str());
  }
  WriteOutput(out, {in}, FontFileBytes(design));
  return 0;
}

int Builtin(const Arguments& arguments) {
  ExpectPositional(arguments, 1, 1, "OUT.SCR");
  ExpectFontFileName(arguments.positional[0]);
  WriteOutput(arguments.positional[0], {}, FontFileBytes(BuiltinDesign()));
  return 0;
}

int Install(const Arguments& arguments) {
  ExpectPositional(arguments, 1, 1, "FONT.SCR");
  const std::string& font_path = arguments.positional[0];
  const ExportForm form = ExportFormOf(arguments, font_path);
  ExpectInstallableName(form.name);
  const Design design = ReadFontFile(font_path);
  std::vector<std::string> inputs = {font_path};
  // The TTF's and the OTB's characters are the same.
  ExportJob job;
  job.design = design;
  job.form = form;
  const ConsoleFont font = ExportedFont(arguments, *FormatNamed("ttf"), job, inputs);
  InstallFonts(font, form, ModifiedTime(font_path), inputs);
  return 0;
}

int Uninstall(const Arguments& arguments) {
  ExpectPositional(arguments, 1, 1, "NAME");
  UninstallFonts(arguments.positional[0]);
  return 0;
}

int TerminalWidth() {
  winsize size{};
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return 80;
}

int Show(const Arguments& arguments) {
  ExpectPositional(arguments, 1, 2, "FONT.SCR and at most one CHARS");
  std::vector<int> codes;
  if (arguments.positional.size() == 2) {
    for (char32_t character : DecodeArgument(arguments.positional[1], "CHARS")) {
      if (character < ' ' || character > kLastCode) {
        throw UsageError(
            "CHARS holds a character that is not one of the font's, codes 33 to 126, or a space");
      }
      codes.push_back(static_cast<int>(character));
    }
  } else {
    for (int code = kFirstCode; code <= kLastCode; ++code) codes.push_back(code);
  }
  const ConsoleFont font = ConsoleFontOf(ReadFontFile(arguments.positional[0]));
  std::string art = TextArt(font, codes, arguments.Has("ascii"), TerminalWidth());
  if (std::fwrite(art.data(), 1, art.size(), stdout) != art.size() || std::fflush(stdout) != 0) {
    throw Failure(std::string("cannot write the glyphs: ") + std::strerror(errno));
  }
  return 0;
}

struct Command {
  const char* name;
  const char* synopsis;
  std::string help;
  std::vector<std::string> valued;
  std::vector<std::string> flags;
  int (*run)(const Arguments&);
};

const Command kCommands[] = {
    {"export",
     "FONT.SCR OUT [--format F] [--base FONT] [--name NAME] [--width 8|9] [--full] [--psf1] "
     "[--scale N] [--text TEXT]",
     ExportHelp(), {"format", "base", "name", "width", "scale", "text"}, {"full", "psf1"}, Export},
    {"import", "IN OUT.SCR [--format F] [--crop FIRST-LAST]", ImportHelp(), {"format", "crop"}, {},
     Import},
    {"builtin", "OUT.SCR", kBuiltinHelp, {}, {}, Builtin},
    {"show", "FONT.SCR [CHARS] [--ascii]", kShowHelp, {}, {"ascii"}, Show},
    {"install", "FONT.SCR [--name NAME] [--width 8|9] [--base FONT]", kInstallHelp,
     {"name", "width", "base"}, {}, Install},
    {"uninstall", "NAME", kUninstallHelp, {}, {}, Uninstall},
};

void PrintUsage(std::FILE* stream) {
  const char* lead = "usage:";
  for (const Command& command : kCommands) {
    std::fprintf(stream, "%s glyphfont %s %s\n", lead, command.name, command.synopsis);
    lead = "      ";
  }
  std::fprintf(stream, "%s glyphfont COMMAND --help\n", lead);
  std::fprintf(stream, "%s glyphfont --help | --version\n", lead);
}

int Main(int argc, char** argv) {
  const std::string name = argc >= 2 ? argv[1] : "";
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return 0;
  }
  if (name == "--version") {
    std::fputs(VersionLine("glyphfont").c_str(), stdout);
    return 0;
  }
  for (const Command& command : kCommands) {
    if (name != command.name) continue;
    try {
      Arguments arguments = Parse(argc, argv, command.valued, command.flags);
      if (arguments.help) {
        std::printf("usage: glyphfont %s %s\n%s", command.name, command.synopsis, command.help.c_str());
        return 0;
      }
      return command.run(arguments);
    } catch (const UsageError& error) {
      std::fprintf(stderr, "glyphfont %s: %s\nusage: glyphfont %s %s\n", command.name,
                   Shown(error.what()).c_str(), command.name, command.synopsis);
      return 2;
    } catch (const Failure& error) {
      std::fprintf(stderr, "glyphfont: %s\n", Shown(error.what()).c_str());
      return 1;
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "glyphfont: out of memory\n");
      return 1;
    }
  }
  if (!name.empty()) std::fprintf(stderr, "glyphfont: unknown command %s\n", Shown(name).c_str());
  PrintUsage(stderr);
  return 2;
}

}  // namespace

}  // namespace glyphfont

int main(int argc, char** argv) { return glyphfont::Main(argc, argv); }
