// RAMGLYPH run as a process on real files, with its console on standard output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "fontcore/glyph.h"
#include "tests/support/font_files.h"
#include "tests/support/test_support.h"

namespace {

using test_support::FontFileOf;
using test_support::FontPatterns;
using test_support::kFontFileBytes;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

constexpr int kFontBlockOffset = 32832;

const std::string kBanner = "\n\nRAMGLYPH  for  VGA adapters\n---------------------------\n\n";

std::string Fatal(const std::string& message) { return kBanner + " FATAL: " + message + "\n\n"; }

std::string NameBlock(const std::string& name) {
  return kBanner + "    Font name : " + name + "\n\n--------------------------------\n\n";
}

std::string Loaded(const std::string& name) {
  return NameBlock(name) + "\n" + name + " was loaded into Video RAM.\n\n";
}

std::string Hex(const RowBytes& rows) {
  std::string text;
  for (uint8_t byte : rows) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    text += digits;
  }
  return text;
}

std::string Bytes(const GlyphGrid& glyph) {
  return std::string(reinterpret_cast<const char*>(glyph.data()), glyph.size());
}

GlyphGrid Column(int column, uint8_t value) {
  GlyphGrid glyph{};
  for (int row = 1; row <= 16; ++row) GridCell(glyph, column, row) = value;
  return glyph;
}

// 94 records that each pack differently; the first ones are the cases worth naming.
FontPatterns TestFont() {
  FontPatterns font{};
  for (int k = 1; k <= FONT_COUNT; ++k) {
    for (int i = 0; i < 128; ++i) {
      font[k - 1][i] = static_cast<uint8_t>(((k * 31 + i * 17) % 7) < 2);
    }
  }
  font[0].fill(255);         // "!": every byte 255
  font[1] = Column(1, 1);    // '"': column 1 only
  font[2] = Column(8, 7);    // "#": column 8 only, set with another value than 1
  font[32] = GlyphGrid{};    // "A": only its top-left pixel
  font[32][0] = 1;
  return font;
}

struct LoaderRun {
  test_support::ProcessResult result;
  std::vector<std::string> trace;
  std::string adapter;
  std::string Rows(int code) const { return adapter.substr(kFontBlockOffset + 32 * code, 16); }
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : trace) {
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
  }
};

LoaderRun RunLoader(const TempDir& dir, const std::vector<std::string>& args) {
  std::remove(dir.File("trace").c_str());
  test_support::Run run;
  run.program = "ramglyph";
  run.args = args;
  run.cwd = dir.path();
  run.adapter = dir.File("adapter");
  run.trace = dir.File("trace");
  run.timeout_s = 20;
  LoaderRun loader;
  loader.result = test_support::RunProcess(run);
  std::istringstream lines(ReadFile(dir.File("trace")));
  for (std::string line; std::getline(lines, line);) loader.trace.push_back(line);
  loader.adapter = ReadFile(dir.File("adapter"));
  return loader;
}

// The font block of an adapter that RAMGLYPH has not loaded anything into.
std::string UntouchedFontBlock(const TempDir& dir) {
  LoaderRun first = RunLoader(dir, {});
  return first.adapter.substr(kFontBlockOffset, 8192);
}

void ExpectFontLoaded(const LoaderRun& run, const FontPatterns& font) {
  std::vector<std::string> loads = run.Lines("int10 1100");
  ASSERT_EQ(loads.size(), size_t{FONT_COUNT});
  for (int k = 1; k <= FONT_COUNT; ++k) {
    RowBytes rows = PackGlyph(font[k - 1]);
    EXPECT_EQ(loads[k - 1],
              "int10 1100 bh=16 bl=0 cx=1 dx=" + std::to_string(k + 32) + " rows=" + Hex(rows));
    EXPECT_EQ(run.Rows(k + 32), std::string(rows.begin(), rows.end())) << "code " << k + 32;
  }
}

TEST(Ramglyph, LoadsTheFontAndReportsIt) {
  TempDir dir;
  FontPatterns font = TestFont();
  WriteFile(dir.File("MYFONT.SCR"), FontFileOf(font));
  LoaderRun run = RunLoader(dir, {"MYFONT.SCR"});

  EXPECT_EQ(run.result.out, Loaded("MYFONT.SCR"));
  EXPECT_EQ(run.result.exit_code, 0);
  ExpectFontLoaded(run, font);
  EXPECT_EQ(run.Rows('!'), std::string(16, '\xFF'));
  EXPECT_EQ(run.Rows('"'), std::string(16, '\x80'));
  EXPECT_EQ(run.Rows('#'), std::string(16, '\x01'));
  EXPECT_EQ(run.Rows('A'), std::string("\x80") + std::string(15, '\0'));
  EXPECT_EQ(run.Lines("tone"), (std::vector<std::string>{"tone 30 0", "tone 1300 30"}));
  EXPECT_EQ(run.trace.back(), "exit 0");
}

// In real time, where no sound card opens, RAMGLYPH runs silently: what the audio libraries say
// about the missing card does not reach the user.
TEST(Ramglyph, WithoutASoundCardNothingButTheReportIsWritten) {
  TempDir dir;
  WriteFile(dir.File("MYFONT.SCR"), FontFileOf(TestFont()));
  test_support::Run run;
  run.program = "ramglyph";
  run.args = {"MYFONT.SCR"};
  run.cwd = dir.path();
  run.adapter = dir.File("adapter");
  run.env = {{"GLYPHCRAFT_FRONT", ""},
             {"GLYPHCRAFT_SOUND", "on"},
             {"SDL_AUDIODRIVER", "alsa"},
             {"AUDIODEV", "glyphcraft-no-such-card"}};
  test_support::ProcessResult result = test_support::RunProcess(run);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, Loaded("MYFONT.SCR"));
  EXPECT_EQ(result.err, "");
}

TEST(Ramglyph, BytesAfterTheLastRecordAreIgnored) {
  TempDir dir;
  std::string untouched = UntouchedFontBlock(dir);
  FontPatterns font = TestFont();
  GlyphGrid extra;
  extra.fill(1);
  WriteFile(dir.File("LONG.SCR"), FontFileOf(font) + Bytes(extra));
  LoaderRun run = RunLoader(dir, {"LONG.SCR"});

  EXPECT_EQ(run.result.out, Loaded("LONG.SCR"));
  EXPECT_EQ(run.result.exit_code, 0);
  ExpectFontLoaded(run, font);
  EXPECT_EQ(run.Rows(127), untouched.substr(32 * 127, 16));
}

// A file that ends early loads nothing, so the adapter never holds half of two fonts.
TEST(Ramglyph, ShortFileIsReadErrorAndLoadsNothing) {
  for (size_t bytes : {size_t{0}, kFontFileBytes - 1}) {
    TempDir dir;
    std::string untouched = UntouchedFontBlock(dir);
    WriteFile(dir.File("SHORT.SCR"), FontFileOf(TestFont()).substr(0, bytes));
    LoaderRun run = RunLoader(dir, {"SHORT.SCR"});

    EXPECT_EQ(run.result.out, NameBlock("SHORT.SCR") + "Runtime error 100: disk read error\n")
        << bytes << " bytes";
    EXPECT_EQ(run.result.err, "Runtime error 100: disk read error\n");
    EXPECT_EQ(run.result.exit_code, 100);
    EXPECT_TRUE(run.Lines("int10 1100").empty());
    EXPECT_EQ(run.adapter.substr(kFontBlockOffset, 8192), untouched);
    EXPECT_EQ(run.Lines("tone"), std::vector<std::string>{"tone 30 0"});
  }
}

TEST(Ramglyph, NameIsShownAndOpenedInUpperCase) {
  struct Case {
    std::string on_disk;   // folder and file as they are on the host
    std::string argument;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"fonts/myfont.scr", "fonts/myfont.scr", "FONTS/MYFONT.SCR"},
      {"Fonts/MyFont.Scr", "fonts/myfont.scr", "FONTS/MYFONT.SCR"},
      {"fonté.scr", "fonté.scr", "FONTé.SCR"},
      {"ÄBC.scr", "Äbc.scr", "ÄBC.SCR"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    size_t slash = c.on_disk.find('/');
    if (slash != std::string::npos) mkdir(dir.File(c.on_disk.substr(0, slash)).c_str(), 0755);
    FontPatterns font = TestFont();
    WriteFile(dir.File(c.on_disk), FontFileOf(font));
    LoaderRun run = RunLoader(dir, {c.argument});

    EXPECT_EQ(run.result.out, Loaded(c.shown)) << c.argument;
    EXPECT_EQ(run.result.exit_code, 0) << c.argument;
    ExpectFontLoaded(run, font);
  }
}

TEST(Ramglyph, OnlyTheFirstArgumentCounts) {
  TempDir dir;
  FontPatterns font = TestFont();
  WriteFile(dir.File("A.SCR"), FontFileOf(font));
  LoaderRun run = RunLoader(dir, {"a.scr", "MISSING.SCR", "x"});
  EXPECT_EQ(run.result.out, Loaded("A.SCR"));
  EXPECT_EQ(run.result.exit_code, 0);
  ExpectFontLoaded(run, font);
}

TEST(Ramglyph, ReadOnlyFileLoads) {
  TempDir dir;
  FontPatterns font = TestFont();
  WriteFile(dir.File("LOCKED.SCR"), FontFileOf(font));
  ASSERT_EQ(chmod(dir.File("LOCKED.SCR").c_str(), 0444), 0);
  LoaderRun run = RunLoader(dir, {"LOCKED.SCR"});
  EXPECT_EQ(run.result.out, Loaded("LOCKED.SCR"));
  EXPECT_EQ(run.result.exit_code, 0);
  ExpectFontLoaded(run, font);
}

TEST(Ramglyph, MissingArgumentIsFatal) {
  TempDir dir;
  std::string untouched = UntouchedFontBlock(dir);
  LoaderRun run = RunLoader(dir, {});
  EXPECT_EQ(run.result.out, Fatal("font name missing"));
  EXPECT_EQ(run.result.exit_code, 255);
  EXPECT_EQ(run.Lines("tone"), (std::vector<std::string>{"tone 30 0", "tone 1200 600"}));
  EXPECT_TRUE(run.Lines("int10 1100").empty());
  EXPECT_EQ(run.adapter.substr(kFontBlockOffset, 8192), untouched);
  EXPECT_EQ(run.trace.back(), "exit 255");
}

// Whatever the name reaches, if it is not a file it is reported as not found, as typed, and
// nothing is opened: a FIFO or a device is never read, so nothing blocks.
TEST(Ramglyph, NameThatIsNoFileIsFatal) {
  TempDir dir;
  std::string untouched = UntouchedFontBlock(dir);
  ASSERT_EQ(mkdir(dir.File("fonts").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.File("DIR.SCR").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.File("pipe.scr").c_str(), 0644), 0);
  for (std::string argument : {"nofont.scr", "fonts", "dir.scr", "fonts/", "pipe.scr",
                               "/dev/zero", "/dev/null", "nodir/font.scr", "fonts/nofont.scr"}) {
    LoaderRun run = RunLoader(dir, {argument});
    EXPECT_EQ(run.result.out, Fatal("file '" + argument + "' not found")) << argument;
    EXPECT_EQ(run.result.exit_code, 255) << argument;
    EXPECT_EQ(run.Lines("tone"), (std::vector<std::string>{"tone 30 0", "tone 1200 600"}))
        << argument;
    EXPECT_EQ(run.adapter.substr(kFontBlockOffset, 8192), untouched) << argument;
  }
}

// The superuser may read every file, so as root the program runs as the user nobody, from a
// copy in the test's folder that nobody may run.
TEST(Ramglyph, FileThatCannotBeReadIsAccessDenied) {
  TempDir dir;
  WriteFile(dir.File("SECRET.SCR"), FontFileOf(TestFont()));
  ASSERT_EQ(chmod(dir.File("SECRET.SCR").c_str(), 0), 0);
  test_support::Run run;
  run.program = "ramglyph";
  run.args = {"secret.scr"};
  if (geteuid() == 0) {
    const std::string setpriv = "/usr/bin/setpriv";
    if (access(setpriv.c_str(), X_OK) != 0) {
      GTEST_SKIP() << "no setpriv to drop the superuser's rights";
    }
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    WriteFile(dir.File("ramglyph"), ReadFile(test_support::ProgramPath("ramglyph")));
    ASSERT_EQ(chmod(dir.File("ramglyph").c_str(), 0755), 0);
    run.program = setpriv;
    run.args = {"--reuid=65534", "--regid=65534", "--clear-groups", dir.File("ramglyph"),
                "secret.scr"};
  }
  run.cwd = dir.path();
  run.adapter = dir.File("adapter");
  run.trace = dir.File("trace");
  run.timeout_s = 20;
  test_support::ProcessResult result = test_support::RunProcess(run);

  EXPECT_EQ(result.out, kBanner + "Runtime error 5: access denied\n");
  EXPECT_EQ(result.err, "Runtime error 5: access denied\n");
  EXPECT_EQ(result.exit_code, 5);
  EXPECT_EQ(ReadFile(dir.File("trace")), "tone 30 0\nexit 5\n");
}

// A font of another format is no design: read whole, it is told before any of it is loaded,
// named with the command that converts it (the name as typed, for the shell), and ends as a file
// that cannot be read does.
TEST(Ramglyph, AFontOfAnotherFormatIsRefusedAndLoadsNothing) {
  TempDir dir;
  const std::string untouched = UntouchedFontBlock(dir);
  test_support::Run make;
  make.program = "glyphfont";
  make.cwd = dir.path();
  make.adapter = dir.File("adapter");
  make.args = {"builtin", "F.SCR"};
  ASSERT_EQ(test_support::RunProcess(make).exit_code, 0);
  struct Case {
    std::string file;
    std::string format;
  };
  const std::vector<Case> cases = {
      {"font.psf", "a PSF font"},         {"font.bdf", "a BDF font"},
      {"sheet.png", "a PNG picture"},     {"font.hex", "a Unifont .hex font"},
      {"font.ttf", "an OpenType or TrueType font"},
      {"default8x16.psf.gz", "a gzip-compressed PSF font"},
  };
  for (const Case& test : cases) {
    if (test.file.ends_with(".gz")) {
      WriteFile(dir.File(test.file),
                ReadFile("/usr/share/consolefonts/" + test.file));
    } else {
      make.args = {"export", "F.SCR", test.file};
      ASSERT_EQ(test_support::RunProcess(make).exit_code, 0) << test.file;
    }
    LoaderRun run = RunLoader(dir, {test.file});
    const std::string what = test.file + " is " + test.format + ", not a Glyphcraft font file";
    const std::string advice = test.format.find("OpenType") != std::string::npos
                                   ? what + ", and glyphfont import does not read it"
                                   : what + "; glyphfont import " + test.file +
                                         " NAME.SCR converts it";
    std::string shown = test.file;
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(run.result.out, NameBlock(shown) + " FATAL: " + advice + "\n\n") << test.file;
    EXPECT_EQ(run.result.exit_code, 100) << test.file;
    EXPECT_EQ(run.Lines("tone"), (std::vector<std::string>{"tone 30 0", "tone 1200 600"}));
    EXPECT_TRUE(run.Lines("int10 1100").empty()) << test.file;
    EXPECT_EQ(run.adapter.substr(kFontBlockOffset, 8192), untouched) << test.file;
  }
}

// The rows of a design may begin as another format does: that alone makes no other format.
TEST(Ramglyph, ADesignThatBeginsAsAnotherFormatLoads) {
  for (const std::string& opening :
       {std::string("STARTFONT 2.1\n"), std::string("\x72\xB5\x4A\x86\0\0\0\0", 8),
        std::string("\x1F\x8B\x08\0", 4), std::string("\x89PNG\r\n\x1A\n", 8),
        std::string("0041:")}) {
    TempDir dir;
    std::string bytes = FontFileOf(TestFont());
    bytes.replace(0, opening.size(), opening);
    WriteFile(dir.File("ODD.SCR"), bytes);
    LoaderRun run = RunLoader(dir, {"odd.scr"});
    EXPECT_EQ(run.result.out, Loaded("ODD.SCR")) << opening;
    EXPECT_EQ(run.result.exit_code, 0);
    EXPECT_EQ(run.Lines("int10 1100").size(), 94u);
  }
}

}  // namespace
