// glyphfont's subcommands builtin and show, its help, wrong calls, and how it writes outputs.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/glyphfont_support.h"

namespace glyphfont_test {
namespace {

// The files of the folder but those of the test run's adapter.
std::vector<std::string> FolderEntries(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name.rfind("adapter", 0) != 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Glyphfont, BuiltinWritesTheBuiltInFontsPrintableCharacters) {
  TempDir dir;
  ProcessResult result = Glyphfont(dir, {"builtin", "vga.scr"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadFile(dir.File("vga.scr")), FontFile(BuiltinGlyphs()));
}

TEST(Glyphfont, ShowDrawsGlyphsSideBySideTwoCellsAPixel) {
  TempDir dir;
  WriteFile(dir.File("font.scr"), FontFile(PatternGlyphs()));
  ProcessResult result = Glyphfont(dir, {"show", "font.scr", "A~", "--ascii"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  std::string expected = "A 65              ~ 126\n";
  for (int row = 0; row < 16; ++row) {
    std::string line;
    for (int code : {'A', '~'}) {
      if (code == '~') line += "  ";
      for (int column = 0; column < 8; ++column) {
        line += PatternGlyphs()[code - 33][row] & (0x80 >> column) ? "##" : " .";
      }
    }
    expected += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  EXPECT_EQ(result.out, expected);

  ProcessResult blocks = Glyphfont(dir, {"show", "font.scr"});
  ASSERT_EQ(blocks.exit_code, 0);
  EXPECT_NE(blocks.out.find("\xE2\x96\x88\xE2\x96\x88"), std::string::npos);
  for (const char* label : {"! 33", "A 65", "~ 126"}) {
    EXPECT_NE(blocks.out.find(label), std::string::npos) << label;
  }
}

TEST(Glyphfont, HelpForEveryCommand) {
  TempDir dir;
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"--help"}, {"export", "--help"}, {"import", "--help"}, {"builtin", "--help"},
           {"show", "--help"}}) {
    SCOPED_TRACE(args[0]);
    ProcessResult result = Glyphfont(dir, args);
    EXPECT_EQ(result.exit_code, 0);
    std::string command = args[0] == "--help" ? "" : " " + args[0];
    EXPECT_EQ(result.out.rfind("usage: glyphfont" + command, 0), 0u) << result.out;
  }
}

TEST(Glyphfont, WrongCallsEndWithExitCode2AndTheUsage) {
  TempDir dir;
  WriteFile(dir.File("font.scr"), FontFile(PatternGlyphs()));
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "usage: glyphfont"},
      {{"paint"}, "unknown command paint"},
      {{"export", "font.scr"}, "expected FONT.SCR and OUT"},
      {{"export", "font.scr", "a.psf", "b.psf"}, "expected FONT.SCR and OUT"},
      {{"export", "font.scr", "font.txt"}, "cannot tell the format"},
      {{"export", "font.scr", "a.out", "--format", "woff"}, "unknown format woff"},
      {{"export", "font.scr", "a.bdf", "--psf1"}, "--psf1 is for PSF output"},
      {{"export", "font.scr", "a.psf", "--scale", "2"}, "--scale and --text are for PNG"},
      {{"export", "font.scr", "a.png", "--scale", "0"}, "--scale takes a whole number"},
      {{"export", "font.scr", "a.png", "--scale", "17"}, "--scale takes a whole number"},
      {{"export", "font.scr", "a.png", "--scale", "two"}, "--scale takes a whole number"},
      {{"export", "font.scr", "a.png", "--scale"}, "--scale needs a value"},
      {{"export", "font.scr", "a.png", "--text", "\xC3"}, "--text is not UTF-8"},
      {{"export", "font.scr", "a.png", "--text", std::string(256, 'x')}, "at most 255"},
      // 50 lines at scale 16 would make a sheet that cannot be read back
      {{"export", "font.scr", "a.png", "--scale", "16", "--text", std::string(50, '\n')},
       "at most 16384 can be read back"},
      {{"export", "font.scr", "a.bdf", "--width", "10"}, "--width takes 8 or 9"},
      {{"export", "font.scr", "a.png", "--width=09"}, "--width takes 8 or 9"},
      {{"export", "font.scr", "a.psf", "--width", "9"},
       "--width 9 is for bdf, png, otb or ttf output"},
      {{"export", "font.scr", "a.f16", "--width=9"},
       "--width 9 is for bdf, png, otb or ttf output"},
      {{"export", "font.scr", "a.h", "--width", "9"},
       "--width 9 is for bdf, png, otb or ttf output"},
      {{"export", "font.scr", "a.png", "--name", "x"}, "--name is for bdf, h, otb or ttf output"},
      {{"export", "font.scr", "a.bdf", "--name="}, "--name takes a name that is not empty"},
      {{"export", "font.scr", "a.psf", "--full"}, "--full is for bdf output"},
      {{"export", "font.scr", "a.ttf", "--full"}, "ttf always holds all 256 codes"},
      {{"export", "font.scr", "a.h", "--full"}, "h holds the 94 of the font file"},
      {{"export", "font.scr", "a.psf", "--colour"}, "unknown option --colour"},
      {{"export", "font.scr", "font.scr", "--format", "psf"}, "is the input file"},
      {{"import", "font.scr"}, "expected IN and OUT.SCR"},
      {{"import", "font.scr", "a.psf"}, "use glyphfont export"},
      {{"import", "font.scr", "a.scr", "--format", "ttf"}, "unknown format ttf"},
      {{"builtin"}, "expected OUT.SCR"},
      {{"builtin", "vga.bdf"}, "use glyphfont export"},
      {{"show", "font.scr", "\xC3\xA9"}, "codes 33 to 126"},
      {{"show", "font.scr", "A", "B"}, "at most one CHARS"},
      {{"show", "font.scr", "--ascii=yes"}, "--ascii takes no value"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    ProcessResult result = Glyphfont(dir, args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("usage: glyphfont"), std::string::npos) << result.err;
  }
  EXPECT_EQ(ReadFile(dir.File("font.scr")), FontFile(PatternGlyphs()));
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"font.scr"});
}

TEST(Glyphfont, AFailedConversionLeavesTheOutputAsItWas) {
  TempDir dir;
  WriteFile(dir.File("old.scr"), "the design of yesterday");
  WriteFile(dir.File("short.scr"), FontFile(PatternGlyphs()).substr(0, 12031));
  WriteFile(dir.File("broken.psf"), std::string("\x36\x04\x02\x10", 4));
  ProcessResult short_font = Glyphfont(dir, {"export", "short.scr", "old.psf"});
  EXPECT_EQ(short_font.exit_code, 1);
  EXPECT_NE(short_font.err.find("short.scr is 12031 bytes long"), std::string::npos);
  EXPECT_EQ(Glyphfont(dir, {"import", "broken.psf", "old.scr"}).exit_code, 1);
  EXPECT_EQ(ReadFile(dir.File("old.scr")), "the design of yesterday");
  // No temporary file is left behind either.
  EXPECT_EQ(FolderEntries(dir),
            (std::vector<std::string>{"broken.psf", "old.scr", "short.scr"}));

  ProcessResult nowhere = Glyphfont(dir, {"builtin", "no/such/folder/vga.scr"});
  EXPECT_EQ(nowhere.exit_code, 1);
  EXPECT_NE(nowhere.err.find("cannot write no/such/folder/vga.scr"), std::string::npos)
      << nowhere.err;
}

// What a font file holds reaches the terminal in a message as text alone: an escape sequence
// in a BDF's bitmap or charset, a C1 control in UTF-8 and a byte that is no UTF-8 are shown as
// \xHH; the rest of the message, UTF-8 letters among it, stays as it is.
TEST(Glyphfont, MessagesShowWhatAFileHoldsWithoutItsControlCharacters) {
  TempDir dir;
  WriteFile(dir.File("design.scr"), FontFile(PatternGlyphs()));
  const std::string header =
      "STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES 4\nFONT_ASCENT 12\n"
      "FONT_DESCENT 4\n";
  const std::string one_character =
      "CHARS 1\nSTARTCHAR A\nENCODING 65\nDWIDTH 8 0\nBBX 8 1 0 0\nBITMAP\n";
  WriteFile(dir.File("title.bdf"),
            header + "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n" +
                one_character + "\x1b]0;owned\x07\x1b[2J\nENDCHAR\nENDFONT\n");
  WriteFile(dir.File("charset.bdf"),
            header + "CHARSET_REGISTRY \"KOI\xc2\x9b" "8\xff\"\nCHARSET_ENCODING \"Ž\"\n"
                     "ENDPROPERTIES\nCHARS 0\nENDFONT\n");
  struct Case {
    std::vector<std::string> args;
    std::string shown;
  };
  const Case cases[] = {
      {{"import", "title.bdf", "out.scr"}, "'\\x1B]0;owned\\x07\\x1B[2J' is not a row"},
      {{"export", "design.scr", "out.psf", "--base", "charset.bdf"},
       "encoded in KOI\\xC2\\x9B8\\xFF-Ž, not in Unicode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    ProcessResult result = Glyphfont(dir, c.args);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(c.shown), std::string::npos) << result.err;
    for (char byte : result.err) {
      const unsigned char value = static_cast<unsigned char>(byte);
      EXPECT_TRUE(value >= 0x20 || value == '\n')
          << "control " << int{value} << " in " << result.err;
    }
    EXPECT_EQ(result.err.find("\xc2\x9b"), std::string::npos);
    EXPECT_EQ(result.err.find('\xff'), std::string::npos);
  }
}

// A shell command run in the folder, with glyphfont's path as $0.
ProcessResult GlyphfontInShell(const TempDir& dir, const std::string& command) {
  test_support::Run run;
  run.program = "/bin/sh";
  run.args = {"-c", command, test_support::ProgramPath("glyphfont")};
  run.cwd = dir.path();
  run.adapter = dir.File("adapter");
  return test_support::RunProcess(run);
}

// Standard output, a FIFO or a device is written as it is, never replaced by a file.
TEST(Glyphfont, AnOutputThatIsNoFileIsWrittenAsItIs) {
  TempDir dir;
  WriteFile(dir.File("font.scr"), FontFile(PatternGlyphs()));
  ProcessResult piped = Glyphfont(dir, {"export", "font.scr", "/dev/stdout", "--format", "psf"});
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_EQ(piped.out.substr(0, 4), "\x72\xB5\x4A\x86");
  ASSERT_EQ(mkfifo(dir.File("fifo.psf").c_str(), 0600), 0);
  ProcessResult fifo =
      GlyphfontInShell(dir, "cat fifo.psf > got.psf & exec \"$0\" export font.scr fifo.psf");
  EXPECT_EQ(fifo.exit_code, 0) << fifo.err;
  struct stat info {};
  ASSERT_EQ(lstat(dir.File("fifo.psf").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  if (std::filesystem::is_character_file("/dev/full")) {
    ProcessResult full = Glyphfont(dir, {"export", "font.scr", "/dev/full", "--format", "psf"});
    EXPECT_EQ(full.exit_code, 1);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    ProcessResult shown = GlyphfontInShell(dir, "exec \"$0\" show font.scr > /dev/full");
    EXPECT_EQ(shown.exit_code, 1);
    EXPECT_NE(shown.err.find("cannot write the glyphs"), std::string::npos) << shown.err;
  }
}

TEST(Glyphfont, AnOutputReplacedKeepsItsPermissionsAndItsLink) {
  TempDir dir;
  WriteFile(dir.File("kept.scr"), "old");
  ASSERT_EQ(chmod(dir.File("kept.scr").c_str(), 0640), 0);
  std::filesystem::create_symlink("kept.scr", dir.File("link.scr"));
  ASSERT_EQ(Glyphfont(dir, {"builtin", "link.scr"}).exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.scr")));
  EXPECT_EQ(ReadFile(dir.File("kept.scr")), FontFile(BuiltinGlyphs()));
  struct stat info {};
  ASSERT_EQ(stat(dir.File("kept.scr").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A font of another format given for FONT.SCR is no design of bars: export and show refuse it,
// write nothing, and name the command that converts it, which then does.
TEST(Glyphfont, AFontOfAnotherFormatIsRefusedAsAFontFile) {
  TempDir dir;
  ASSERT_EQ(Glyphfont(dir, {"builtin", "F.SCR"}).exit_code, 0);
  struct Case {
    std::string file;
    std::string format;
    bool imported;
  };
  const std::vector<Case> cases = {
      {"font.psf", "a PSF font", true},
      {"font.bdf", "a BDF font", true},
      {"font.hex", "a Unifont .hex font", true},
      {"sheet.png", "a PNG picture", true},
      {"font.psf.gz", "a gzip-compressed PSF font", true},
      {"font.ttf", "an OpenType or TrueType font", false},
      {"font.otb", "an OpenType or TrueType font", false},
  };
  for (const Case& test : cases) {
    const std::string made = test.file.ends_with(".gz") ? "font.psf" : test.file;
    ASSERT_EQ(Glyphfont(dir, {"export", "F.SCR", made}).exit_code, 0) << made;
    if (test.file.ends_with(".gz")) Gzip(dir.File(test.file), ReadFile(dir.File(made)));
    const std::string what = test.file + " is " + test.format + ", not a Glyphcraft font file";
    const std::string advice =
        test.imported ? what + "; glyphfont import " + test.file + " NAME.SCR converts it"
                      : what + ", and glyphfont import does not read it";
    for (const std::vector<std::string>& call :
         {std::vector<std::string>{"export", test.file, "out.psf"},
          std::vector<std::string>{"show", test.file}}) {
      const ProcessResult refused = Glyphfont(dir, call);
      EXPECT_EQ(refused.exit_code, 1) << call[0] << " " << test.file;
      EXPECT_EQ(refused.err, "glyphfont: " + advice + "\n") << call[0];
      EXPECT_EQ(refused.out, "") << call[0];
    }
    EXPECT_FALSE(test_support::FileExists(dir.File("out.psf"))) << test.file;
    if (test.imported) {
      const ProcessResult converted = Glyphfont(dir, {"import", test.file, "NAME.SCR"});
      EXPECT_EQ(converted.exit_code, 0) << test.file << converted.err;
      EXPECT_EQ(ReadFile(dir.File("NAME.SCR")), ReadFile(dir.File("F.SCR"))) << test.file;
    }
  }
}

}  // namespace
}  // namespace glyphfont_test
