// The fonts that glyphfont exports, put into the programs people use them in: X's core fonts
// through xterm; Xft in xterm, urxvt and st; kitty, alacritty, HarfBuzz, Pango and Chromium.
// What each program draws must be our glyphs, pixel for pixel.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/exports/drawn_text.h"
#include "tests/exports/exported_font.h"
#include "tests/support/glyphfont_support.h"
#include "tests/window/harness/x_session.h"

namespace exports_test {
namespace {

using glyphfont_test::FindProgram;
using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

// Letters and spaces: all that a BDF of the 94 characters holds. Without a glyph for the space
// xterm ran the words together.
constexpr char kLetters[] = "The quick fox";
// With line graphics, which the fonts carry from the built-in font.
constexpr char kLinesToo[] = "The quick ┌─┐│└┘ fox";

// The XLFD name on the BDF's FONT line.
std::string FontLineName(const std::string& bdf_path) {
  std::istringstream lines(ReadFile(bdf_path));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("FONT ", 0) == 0) return line.substr(5);
  }
  return "";
}

// What a program drew, or why it drew nothing.
struct Drawing {
  window_test::Picture picture;
  std::string failure;
};

using ShowsText = std::function<bool(const window_test::Picture&)>;

// The title the terminals' windows are found by.
constexpr char kTitle[] = "glyphcraft-export";

// A terminal showing `text` on an Xvfb of its own, with the cursor hidden; `terminal_args` come
// before its -e and choose the font, the title kTitle and a window of 40x2 cells; Xft takes
// points to pixels at `dpi`. The window is captured until it shows the text or some seconds have
// passed.
Drawing TerminalDrawing(const TempDir& dir, const std::string& terminal,
                        std::vector<std::string> terminal_args, window_test::Settings settings,
                        const std::string& font_folder, const std::string& text,
                        const ShowsText& shows_text, const std::string& dpi = "96") {
  Drawing drawing;
  window_test::XServer server(640, 120);
  if (server.display().empty()) return {{}, "Xvfb did not start"};
  // The client's connection keeps the server from resetting the font path when the others end.
  window_test::XClient client(server.display());
  if (!client.connected()) return {{}, "cannot connect to Xvfb"};
  const window_test::Settings display = {{"DISPLAY", server.display()}};
  // As on most desktops by default: 12 points are 16 pixels.
  WriteFile(dir.File("resources"), "Xft.dpi: " + dpi + "\n");
  if (window_test::RunToEnd("xrdb", {"-nocpp", "-merge", dir.File("resources")}, display) != 0) {
    return {{}, "xrdb -merge failed"};
  }
  if (!font_folder.empty()) {
    if (window_test::RunToEnd("xset", {"+fp", font_folder}, display) != 0 ||
        window_test::RunToEnd("xset", {"fp", "rehash"}, display) != 0) {
      return {{}, "xset +fp " + font_folder + " failed"};
    }
  }
  terminal_args.insert(terminal_args.end(),
                       {"-e", "sh", "-c",
                        "printf '\\033[?25l%s' \"$1\"; sleep 30", "sh", text});
  settings.insert(settings.end(), {{"LC_ALL", "C.UTF-8"},
                                   // kitty and alacritty draw with GL; Xvfb has Mesa's only.
                                   {"LIBGL_ALWAYS_SOFTWARE", "1"}});
  const std::string log = dir.File(terminal + ".log");
  window_test::WindowProcess process(terminal, terminal_args, server.display(),
                                     dir.File("adapter"), log, settings);
  const unsigned long window = client.WaitForWindow(kTitle);
  if (window == 0) return {{}, "no " + terminal + " window: " + window_test::ReadText(log)};
  window_test::Eventually([&] {
    drawing.picture = client.Capture(window);
    return shows_text(drawing.picture);
  });
  return drawing;
}

// The PNG that `program` wrote to `png` when run with `args`.
Drawing PngDrawing(const TempDir& dir, const std::string& program,
                   const std::vector<std::string>& args, const std::string& png,
                   const window_test::Settings& settings = {}) {
  const ProcessResult result = RunProgram(dir, program, args, settings);
  if (result.exit_code != 0 || !test_support::FileExists(png)) {
    return {{}, program + " wrote no picture: " + Describe(result)};
  }
  return {PictureOfPng(png), ""};
}

Drawing XtermCore(const TempDir& dir, const std::string& font, const std::string& text,
                  const ShowsText& shows_text) {
  const std::string folder = dir.File("xfonts");
  mkdir(folder.c_str(), 0700);
  const ProcessResult pcf = RunProgram(dir, "bdftopcf", {"-o", folder + "/glyphtest.pcf", font});
  if (pcf.exit_code != 0) return {{}, "bdftopcf: " + Describe(pcf)};
  const ProcessResult dir_file = RunProgram(dir, "mkfontdir", {folder});
  if (dir_file.exit_code != 0) return {{}, "mkfontdir: " + Describe(dir_file)};
  return TerminalDrawing(dir, "xterm",
                         {"-T", kTitle, "-geometry", "40x2", "-u8", "-fn", FontLineName(font)},
                         {}, folder, text, shows_text);
}

// 12 points at 96 dpi, the 16 pixels the font is exact at.
Drawing XtermXft(const TempDir& dir, const std::string& font, const std::string& text,
                 const ShowsText& shows_text) {
  return TerminalDrawing(dir, "xterm",
                         {"-T", kTitle, "-geometry", "40x2", "-u8", "-fa", kFamily, "-fs", "12"},
                         PrivateFontconfig(dir, font), "", text, shows_text);
}

// At a display that is not 96 dpi 12 points are not 16 pixels (at 100 dpi the TTF's outlines
// are drawn at 16.67, grey); 16 pixels asked for are.
Drawing XtermPixelSize(const TempDir& dir, const std::string& font, const std::string& text,
                       const ShowsText& shows_text) {
  return TerminalDrawing(dir, "xterm",
                         {"-T", kTitle, "-geometry", "40x2", "-u8", "-fa",
                          std::string(kFamily) + ":pixelsize=16"},
                         PrivateFontconfig(dir, font), "", text, shows_text, "100");
}

// -sbg (skipBuiltinGlyphs): urxvt draws the line graphics itself without it. +sb: no scroll bar.
Drawing UrxvtXft(const TempDir& dir, const std::string& font, const std::string& text,
                 const ShowsText& shows_text) {
  return TerminalDrawing(dir, "urxvt",
                         {"-title", kTitle, "-geometry", "40x2", "+sb", "-sbg", "-fn",
                          "xft:" + std::string(kFamily) + ":pixelsize=16"},
                         PrivateFontconfig(dir, font), "", text, shows_text);
}

Drawing St(const TempDir& dir, const std::string& font, const std::string& text,
           const ShowsText& shows_text) {
  return TerminalDrawing(dir, "stterm",
                         {"-t", kTitle, "-g", "40x2", "-f",
                          std::string(kFamily) + ":pixelsize=16"},
                         PrivateFontconfig(dir, font), "", text, shows_text);
}

// kitty draws U+2500-U+259F itself whatever the font: it is shown letters alone.
Drawing Kitty(const TempDir& dir, const std::string& font, const std::string& text,
              const ShowsText& shows_text) {
  return TerminalDrawing(dir, "kitty",
                         {"--config", "NONE", "--title", kTitle, "-o", "remember_window_size=no",
                          "-o", "initial_window_width=40c", "-o", "initial_window_height=2c",
                          "-o", std::string("font_family=") + kFamily, "-o", "font_size=12"},
                         PrivateFontconfig(dir, font), "", text, shows_text);
}

// builtin_box_drawing off: alacritty draws the line graphics itself without it.
Drawing Alacritty(const TempDir& dir, const std::string& font, const std::string& text,
                  const ShowsText& shows_text) {
  return TerminalDrawing(dir, "alacritty",
                         {"--title", kTitle, "-o", "window.dimensions.columns=40", "-o",
                          "window.dimensions.lines=2", "-o",
                          std::string("font.normal.family=") + kFamily, "-o", "font.size=12",
                          "-o", "font.builtin_box_drawing=false"},
                         PrivateFontconfig(dir, font), "", text, shows_text);
}

// hb-view draws outlines only, so it takes the TTF; the OTB's bitmaps are drawn by Pango and Xft.
Drawing HbView(const TempDir& dir, const std::string& font, const std::string& text,
               const ShowsText&) {
  const std::string png = dir.File("hb-view.png");
  return PngDrawing(dir, "hb-view", {"--font-size=16", font, text, "-o", png}, png);
}

Drawing PangoView(const TempDir& dir, const std::string& font, const std::string& text,
                  const ShowsText&) {
  const window_test::Settings settings = PrivateFontconfig(dir, font);
  // Pango draws with whatever fontconfig gives for the name: it must be our family.
  const ProcessResult match = RunProgram(dir, "fc-match", {"-f", "%{family}", kFamily}, settings);
  if (match.out != kFamily) return {{}, "fontconfig gives another family: " + Describe(match)};
  const std::string png = dir.File("pango-view.png");
  return PngDrawing(dir, "pango-view",
                    {"--font", std::string(kFamily) + " 16px", "--text", text, "-q", "-o", png},
                    png, settings);
}

// A font unlike ours, from fontconfig's own package, for Chromium to fall back on.
constexpr char kOtherFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Our glyphs come from the page's font alone, fontconfig knowing only kOtherFont: a font that
// Chromium's sanitizer (OTS) refuses leaves DejaVu Sans on the page.
Drawing Chromium(const TempDir& dir, const std::string& font, const std::string& text,
                 const ShowsText&) {
  if (!test_support::FileExists(kOtherFont)) return {{}, std::string(kOtherFont) + " is missing"};
  WriteFile(dir.File("page.html"),
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>\n"
            "@font-face { font-family: Exported; src: url(\"file://" + font + "\"); }\n"
            "body { margin: 0; background: white; color: black; }\n"
            "p { font: 16px Exported; margin: 16px; white-space: pre; }\n"
            "</style></head><body><p>" + text + "</p></body></html>\n");
  const std::string png = dir.File("chromium.png");
  // Virtual time lets the page's font load before the screenshot without waiting in real time.
  return PngDrawing(dir, "chromium",
                    {"--headless", "--disable-gpu", "--no-sandbox", "--hide-scrollbars",
                     "--user-data-dir=" + dir.File("chromium-profile"), "--window-size=400,64",
                     "--virtual-time-budget=10000", "--screenshot=" + png,
                     "file://" + dir.File("page.html")},
                    png, PrivateFontconfig(dir, kOtherFont));
}

struct Client {
  const char* name;
  std::vector<const char*> programs;  // what it needs installed
  Drawing (*draw)(const TempDir&, const std::string&, const std::string&, const ShowsText&);
};

const Client kXtermCore = {
    "xterm core font", {"xterm", "xset", "xrdb", "Xvfb", "bdftopcf", "mkfontdir"}, XtermCore};
const Client kXtermXft = {"xterm Xft", {"xterm", "xrdb", "Xvfb", "fc-cache"}, XtermXft};
const Client kXtermPixelSize = {
    "xterm Xft at 100 dpi", {"xterm", "xrdb", "Xvfb", "fc-cache"}, XtermPixelSize};
const Client kUrxvtXft = {"urxvt Xft", {"urxvt", "xrdb", "Xvfb", "fc-cache"}, UrxvtXft};
const Client kSt = {"st", {"stterm", "xrdb", "Xvfb", "fc-cache"}, St};
const Client kKitty = {"kitty", {"kitty", "xrdb", "Xvfb", "fc-cache"}, Kitty};
const Client kAlacritty = {"alacritty", {"alacritty", "xrdb", "Xvfb", "fc-cache"}, Alacritty};
const Client kHbView = {"hb-view", {"hb-view"}, HbView};
const Client kPangoView = {"pango-view", {"pango-view", "fc-cache", "fc-match"}, PangoView};
const Client kChromium = {"Chromium", {"chromium", "fc-cache"}, Chromium};

struct DrawCase {
  const Client* client;
  Export font;
  const char* text;
};

void PrintTo(const DrawCase& c, std::ostream* out) {
  *out << c.client->name << " with " << ExportName(c.font);
}

std::string CaseName(const testing::TestParamInfo<DrawCase>& info) {
  std::string name = std::string(info.param.client->name) + "_" + ExportName(info.param.font);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class ConsumerDraws : public testing::TestWithParam<DrawCase> {};

TEST_P(ConsumerDraws, TheGlyphsPixelForPixel) {
  const DrawCase& c = GetParam();
  for (const char* program : c.client->programs) {
    if (FindProgram(program).empty()) GTEST_SKIP() << program << " is not installed";
  }
  TempDir dir;
  const std::string font = ExportFont(dir, c.font);
  ASSERT_NE(font, "");
  const Ink expected = ExpectedInk(c.text, c.font.cell_width);
  const Drawing drawing =
      c.client->draw(dir, font, c.text, [&](const window_test::Picture& picture) {
        return Differences(InkOf(picture), expected, c.text, c.font.cell_width).empty();
      });
  ASSERT_EQ(drawing.failure, "");
  const Ink drawn = InkOf(drawing.picture);
  const std::string differences = Differences(drawn, expected, c.text, c.font.cell_width);
  EXPECT_TRUE(differences.empty())
      << differences << c.client->name << " drawing \"" << c.text << "\" with the exported ."
      << c.font.format;
  // At 16 pixels an em every edge of the glyphs lies on the pixel grid: nothing to smooth.
  EXPECT_EQ(drawn.smoothed, 0) << c.client->name << " drew grey edges";
}

INSTANTIATE_TEST_SUITE_P(
    Exports, ConsumerDraws,
    testing::Values(DrawCase{&kXtermCore, {"bdf"}, kLetters},
                    DrawCase{&kXtermCore, {"bdf", 8, true}, kLinesToo},
                    DrawCase{&kXtermCore, {"bdf", 9, true}, kLinesToo},
                    DrawCase{&kXtermXft, {"ttf"}, kLinesToo},
                    DrawCase{&kXtermXft, {"ttf", 9}, kLinesToo},
                    DrawCase{&kXtermXft, {"otb"}, kLinesToo},
                    DrawCase{&kXtermXft, {"otb", 9}, kLinesToo},
                    DrawCase{&kXtermPixelSize, {"ttf", 9}, kLinesToo},
                    DrawCase{&kUrxvtXft, {"ttf"}, kLinesToo},
                    DrawCase{&kUrxvtXft, {"ttf", 9}, kLinesToo},
                    DrawCase{&kUrxvtXft, {"otb", 9}, kLinesToo},
                    DrawCase{&kSt, {"ttf"}, kLinesToo},
                    DrawCase{&kSt, {"ttf", 9}, kLinesToo},
                    DrawCase{&kKitty, {"ttf"}, kLetters},
                    DrawCase{&kKitty, {"ttf", 9}, kLetters},
                    DrawCase{&kAlacritty, {"ttf"}, kLinesToo},
                    DrawCase{&kAlacritty, {"ttf", 9}, kLinesToo},
                    DrawCase{&kHbView, {"ttf"}, kLinesToo},
                    DrawCase{&kHbView, {"ttf", 9}, kLinesToo},
                    DrawCase{&kPangoView, {"otb"}, kLinesToo},
                    DrawCase{&kPangoView, {"otb", 9}, kLinesToo},
                    DrawCase{&kPangoView, {"ttf"}, kLinesToo},
                    DrawCase{&kPangoView, {"ttf", 9}, kLinesToo},
                    DrawCase{&kChromium, {"ttf"}, kLinesToo},
                    DrawCase{&kChromium, {"ttf", 9}, kLinesToo}),
    CaseName);

// `drawing` is `text` in our glyphs of `cell_width`, pixel for pixel, without grey.
void ExpectExact(const Drawing& drawing, const std::string& text, int cell_width,
                 const std::string& what) {
  ASSERT_EQ(drawing.failure, "") << what;
  const Ink drawn = InkOf(drawing.picture);
  const std::string differences = Differences(drawn, ExpectedInk(text, cell_width), text,
                                              cell_width);
  EXPECT_TRUE(differences.empty()) << differences << what;
  EXPECT_EQ(drawn.smoothed, 0) << what << " drew grey edges";
}

// glyphfont install in a home of the test's own, under Debian's own fontconfig with its
// rejection of bitmap fonts, then the programs finding the fonts by their families.
class InstalledFonts : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"fc-match", "fc-cache", "fc-list"}) {
      if (FindProgram(program).empty()) GTEST_SKIP() << program << " is not installed";
    }
    WriteFile(dir_.File("Glyphtest.SCR"), glyphfont_test::FontFile(TestDesign()));
  }

  window_test::Settings Home() const {
    return {{"HOME", dir_.File("home")},
            {"XDG_DATA_HOME", dir_.File("data")},
            {"XDG_CONFIG_HOME", dir_.File("config")},
            {"XDG_CACHE_HOME", dir_.File("cache")}};
  }

  ProcessResult Glyphfont(const std::vector<std::string>& args) const {
    test_support::Run run;
    run.program = "glyphfont";
    run.args = args;
    run.cwd = dir_.path();
    run.adapter = dir_.File("adapter");
    run.env = Home();
    return test_support::RunProcess(run);
  }

  // What fontconfig gives for the pattern: the font's file.
  std::string Match(const std::string& pattern) const {
    return RunProgram(dir_, "fc-match", {"-f", "%{file}", pattern}, Home()).out;
  }

  // Every file in the home and the XDG data and configuration folders, by its path there.
  std::string Files() const {
    std::vector<std::string> files;
    for (const char* folder : {"home", "data", "config"}) {
      std::error_code ignored;
      for (auto entry = std::filesystem::recursive_directory_iterator(dir_.File(folder), ignored);
           entry != std::filesystem::recursive_directory_iterator(); ++entry) {
        if (!entry->is_directory()) {
          files.push_back(entry->path().string().substr(dir_.path().size() + 1));
        }
      }
    }
    std::sort(files.begin(), files.end());
    std::string list;
    for (const std::string& file : files) list += file + "\n";
    return list;
  }

  TempDir dir_;
};

TEST_F(InstalledFonts, FontconfigPangoAndXtermFindThemUntilTheyAreTakenAway) {
  for (const char* program : {"pango-view", "xterm", "xrdb", "Xvfb"}) {
    if (FindProgram(program).empty()) GTEST_SKIP() << program << " is not installed";
  }
  const ProcessResult installed =
      Glyphfont({"install", "Glyphtest.SCR", "--name", "Glyph Test-9", "--width", "9"});
  ASSERT_EQ(installed.exit_code, 0) << Describe(installed);
  const std::string ttf = dir_.File("data/fonts/glyphcraft/Glyph Test-9.ttf");
  const std::string otb = dir_.File("data/fonts/glyphcraft/Glyph Test-9 Bitmap.otb");
  const std::string rule =
      dir_.File("config/fontconfig/conf.d/50-glyphcraft-Glyph Test-9 Bitmap.conf");
  for (const std::string& said :
       {ttf, otb, rule, std::string("xterm -fa 'Glyph Test\\-9:pixelsize=16'"),
        std::string("urxvt -fn 'xft:Glyph Test\\-9:pixelsize=16' -sbg"),
        std::string("the font 'Glyph Test-9 Bitmap 12'")}) {
    EXPECT_NE(installed.out.find(said), std::string::npos) << said << " in\n" << installed.out;
  }
  EXPECT_EQ(installed.err, "");
  EXPECT_EQ(Files(), "config/fontconfig/conf.d/50-glyphcraft-Glyph Test-9 Bitmap.conf\n"
                     "data/fonts/glyphcraft/Glyph Test-9 Bitmap.otb\n"
                     "data/fonts/glyphcraft/Glyph Test-9.ttf\n");
  EXPECT_EQ(Match("Glyph Test\\-9"), ttf);
  EXPECT_EQ(Match("Glyph Test\\-9 Bitmap:pixelsize=16"), otb);

  const std::string text = kLinesToo;
  // Pango in points at 100 dpi: the bitmap family stays exact where the outlines would not, and
  // the outlines at 16 pixels are.
  for (const char* font : {"Glyph Test-9 Bitmap 12", "Glyph Test-9 16px"}) {
    const std::string png = dir_.File("pango.png");
    ExpectExact(PngDrawing(dir_, "pango-view",
                           {"--dpi", "100", "--font", font, "--text", text, "-q", "-o", png}, png,
                           Home()),
                text, 9, font);
  }
  const Ink expected = ExpectedInk(text, 9);
  ExpectExact(TerminalDrawing(dir_, "xterm",
                              {"-T", kTitle, "-geometry", "40x2", "-u8", "-fa",
                               "Glyph Test\\-9:pixelsize=16"},
                              Home(), "", text,
                              [&](const window_test::Picture& picture) {
                                return Differences(InkOf(picture), expected, text, 9).empty();
                              }),
              text, 9, "xterm");

  const ProcessResult removed = Glyphfont({"uninstall", "Glyph Test-9"});
  EXPECT_EQ(removed.exit_code, 0) << Describe(removed);
  EXPECT_NE(removed.out.find(otb), std::string::npos) << removed.out;
  EXPECT_EQ(Files(), "");
  EXPECT_NE(Match("Glyph Test\\-9"), ttf);
  EXPECT_NE(Match("Glyph Test\\-9 Bitmap:pixelsize=16"), otb);
  const ProcessResult again = Glyphfont({"uninstall", "Glyph Test-9"});
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_NE(again.err.find("Glyph Test-9 is not installed"), std::string::npos) << again.err;
}

// A name that would make a bad file name or rule, and a family that fontconfig has already,
// are refused with nothing written.
TEST_F(InstalledFonts, RefusesBadNamesAndFamiliesTakenWritingNothing) {
  for (const std::string& name :
       {std::string("../up"), std::string(".hidden"), std::string("a/b"), std::string("a<b>"),
        std::string("a&b"), std::string("quote\"d"), std::string("it's"), std::string("tab\there"),
        std::string("line\nbreak"), std::string("trailing "), std::string(" leading"),
        std::string("\xC3\xA9t\xC3\xA9"), std::string(49, 'x')}) {
    SCOPED_TRACE(name);
    const ProcessResult refused = Glyphfont({"install", "Glyphtest.SCR", "--name", name});
    EXPECT_EQ(refused.exit_code, 2) << Describe(refused);
    EXPECT_NE(refused.err.find("cannot name installed fonts"), std::string::npos) << refused.err;
    EXPECT_EQ(Glyphfont({"uninstall", name}).exit_code, 2);
  }
  EXPECT_EQ(Files(), "");
  EXPECT_EQ(Glyphfont({"install", "Glyphtest.SCR", "--name", std::string(48, 'x')}).exit_code, 0);
  EXPECT_EQ(Glyphfont({"uninstall", std::string(48, 'x')}).exit_code, 0);

  // A link where a font goes would have it written outside the font folder.
  std::filesystem::create_directories(dir_.File("data/fonts/glyphcraft"));
  std::filesystem::create_symlink(dir_.File("outside.ttf"),
                                  dir_.File("data/fonts/glyphcraft/Linked.ttf"));
  const ProcessResult linked = Glyphfont({"install", "Glyphtest.SCR", "--name", "Linked"});
  EXPECT_EQ(linked.exit_code, 1);
  EXPECT_NE(linked.err.find("is a symbolic link"), std::string::npos) << linked.err;
  EXPECT_FALSE(test_support::FileExists(dir_.File("outside.ttf")));
  std::filesystem::remove(dir_.File("data/fonts/glyphcraft/Linked.ttf"));

  // Debian's DejaVu, and a name that fontconfig takes for an installed one's, as it ignores case
  // and spaces.
  ASSERT_EQ(Glyphfont({"install", "Glyphtest.SCR", "--name", "Glyph Test"}).exit_code, 0);
  const std::string installed = Files();
  for (const char* taken : {"DejaVu Sans Mono", "glyphtest"}) {
    SCOPED_TRACE(taken);
    if (std::string(taken) == "DejaVu Sans Mono" &&
        Match("DejaVu Sans Mono").find("DejaVuSansMono") == std::string::npos) {
      continue;
    }
    const ProcessResult refused = Glyphfont({"install", "Glyphtest.SCR", "--name", taken});
    EXPECT_EQ(refused.exit_code, 1) << Describe(refused);
    EXPECT_NE(refused.err.find("has a font of the family"), std::string::npos) << refused.err;
    EXPECT_EQ(Files(), installed);
  }
}

}  // namespace
}  // namespace exports_test
