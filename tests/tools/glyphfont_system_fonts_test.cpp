// glyphfont import of the fonts Debian installs: every console font, every PCF font of X11's
// misc folder (xfonts-base's and Terminus's) against its BDF as pcf2bdf writes it, also as a
// base font (read in-process), and GNU Unifont's hex file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "tests/support/glyphfont_support.h"
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont_test {
namespace {

// The ordinary build sweeps every font; the sanitized build, where an import costs five times
// as much, every 16th of them, which holds each form the readers meet.
constexpr size_t kSanitizedSweepStride = 16;

std::vector<std::string> FilesOf(const std::string& folder, const std::string& ending) {
  std::vector<std::string> paths;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    const std::string path = entry.path().string();
    if (path.size() >= ending.size() &&
        path.compare(path.size() - ending.size(), ending.size(), ending) == 0) {
      paths.push_back(path);
    }
  }
  std::sort(paths.begin(), paths.end());
  if (!test_support::kSanitizedBuild) return paths;
  std::vector<std::string> sample;
  for (size_t at = 0; at < paths.size(); at += kSanitizedSweepStride) sample.push_back(paths[at]);
  return sample;
}

// How many of a sweep's fonts must have gone a way to show the package that holds them is
// there: in the sanitized build's sample, one.
int AtLeast(int of_all) { return test_support::kSanitizedBuild ? 1 : of_all; }

// PsfGlyphs, also of a font whose Unicode table ends in one stray byte, which glyphfont passes
// over and psfxtable refuses.
Glyphs ExpectedGlyphs(const TempDir& dir, const std::string& psf, int first, int count) {
  try {
    return PsfGlyphs(dir, psf, first, count);
  } catch (const std::runtime_error&) {
    return PsfGlyphs(dir, psf.substr(0, psf.size() - 1), first, count);
  }
}

// Every PSF font of 8-dot glyphs: of 16 rows or fewer it gives its glyphs, in the middle of the
// cell; taller ones are refused with a message that says how to crop them, and a crop to the
// middle 16 rows gives those rows. Files that are no PSF (code page sets) are refused.
TEST(GlyphfontSystemFonts, EveryConsoleFontImportsOrIsRefusedForItsHeight) {
  int shorter = 0, sixteen = 0, cropped = 0, not_psf = 0;
  for (const std::string& path : FilesOf("/usr/share/consolefonts", "")) {
    SCOPED_TRACE(path);
    TempDir dir;
    const std::string psf = Gunzip(path);
    ProcessResult result = Glyphfont(dir, {"import", path, "font.scr"});
    const bool psf1 = psf.size() >= 4 && psf[0] == 0x36 && psf[1] == 0x04;
    const bool psf2 = psf.size() >= 32 && psf.compare(0, 4, "\x72\xB5\x4A\x86") == 0;
    if (!psf1 && !psf2) {
      EXPECT_EQ(result.exit_code, 1);
      EXPECT_NE(result.err.find("is not a PSF, BDF, PCF or Unifont hex font"), std::string::npos)
          << result.err;
      ++not_psf;
      continue;
    }
    const int height = psf1 ? static_cast<uint8_t>(psf[3]) : static_cast<uint8_t>(psf[24]);
    ASSERT_EQ(psf2 ? static_cast<uint8_t>(psf[28]) : 8, 8) << "a console font wider than 8";
    if (height <= 16) {
      ASSERT_EQ(result.exit_code, 0) << result.err;
      EXPECT_EQ(GlyphsOfFontFile(ReadFile(dir.File("font.scr"))),
                ExpectedGlyphs(dir, psf, 0, height));
      ++(height == 16 ? sixteen : shorter);
      continue;
    }
    EXPECT_EQ(result.exit_code, 1);
    const int first = (height - 16) / 2 + 1;
    const std::string crop = std::to_string(first) + "-" + std::to_string(first + 15);
    EXPECT_NE(result.err.find("glyphs of " + std::to_string(height) +
                              " rows do not fit the 16-row cell; --crop FIRST-LAST keeps rows "
                              "FIRST to LAST, counted from 1 (--crop " +
                              crop),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(test_support::FileExists(dir.File("font.scr")));
    ProcessResult kept = Glyphfont(dir, {"import", path, "font.scr", "--crop", crop});
    ASSERT_EQ(kept.exit_code, 0) << kept.err;
    EXPECT_EQ(GlyphsOfFontFile(ReadFile(dir.File("font.scr"))),
              ExpectedGlyphs(dir, psf, first - 1, 16));
    ++cropped;
  }
  RecordProperty("shorter", shorter);
  RecordProperty("sixteen", sixteen);
  RecordProperty("cropped", cropped);
  RecordProperty("not_psf", not_psf);
  EXPECT_GE(sixteen + shorter, AtLeast(100)) << "console-data's fonts are missing";
  if (!test_support::kSanitizedBuild) {
    EXPECT_GT(shorter, 0);
    EXPECT_GT(cropped, 0);
  }
}

// Each PCF font of X11's misc folder and the BDF that pcf2bdf makes of it, in a folder of its own.
void ForEachXFontAndItsBdf(const std::function<void(const TempDir& dir)>& check) {
  for (const std::string& path : FilesOf("/usr/share/fonts/X11/misc", ".pcf.gz")) {
    SCOPED_TRACE(path);
    TempDir dir;
    WriteFile(dir.File("font.pcf"), Gunzip(path));
    ASSERT_EQ(RunConsumer(dir, "pcf2bdf", {"-o", "font.bdf", "font.pcf"}).exit_code, 0);
    check(dir);
  }
}

// What the formats' code makes of a file, in-process, every message naming it IN: its design as
// import takes it, or the whole font over a design as --base takes it, written as a .hex; the
// warnings; the message that refuses it, "" for none.
struct Outcome {
  std::string refusal;
  glyphfont::Warnings warnings;
  std::string written;
  bool operator==(const Outcome&) const = default;
};

Outcome Imported(const std::string& path) {
  Outcome outcome;
  try {
    const std::vector<uint8_t> bytes = glyphfont::ReadInput(path);
    glyphfont::LeftOut left_out;
    const glyphfont::Design design = glyphfont::DesignOf(
        glyphfont::FormatOf(bytes, path)->read(bytes, "IN"), {}, "IN", outcome.warnings, left_out);
    outcome.warnings.push_back(glyphfont::LeftOutLine(left_out));
    outcome.written = glyphfont::FontFileBytes(design);
  } catch (const glyphfont::Failure& failure) {
    outcome.refusal = failure.what();
  }
  return outcome;
}

Outcome Based(const std::string& path, const glyphfont::Design& design) {
  Outcome outcome;
  try {
    const glyphfont::ConsoleFont base =
        glyphfont::ReadBaseFont(glyphfont::ReadInput(path), "IN", outcome.warnings);
    glyphfont::ConsoleFont font = glyphfont::ConsoleFontOf(design, base, outcome.warnings);
    glyphfont::DropUnheldCharacters(font, U"", "Unifont hex", outcome.warnings);
    outcome.written = glyphfont::HexBytes(font);
  } catch (const glyphfont::Failure& failure) {
    outcome.refusal = failure.what();
  }
  return outcome;
}

// Of each font both imports succeed and give the same glyphs and messages, or both refuse it.
TEST(GlyphfontSystemFonts, XFontsGiveWhatTheirBdfGives) {
  if (FindProgram("pcf2bdf").empty()) GTEST_SKIP() << "pcf2bdf is not installed";
  int same = 0, refused = 0;
  ForEachXFontAndItsBdf([&](const TempDir& dir) {
    const Outcome pcf = Imported(dir.File("font.pcf"));
    const Outcome bdf = Imported(dir.File("font.bdf"));
    ASSERT_EQ(pcf.refusal.empty(), bdf.refusal.empty()) << pcf.refusal << bdf.refusal;
    if (!pcf.refusal.empty()) {
      // The same reason, in each format's words.
      for (const char* reason : {"does not fit the 16-row cell", "lies outside the 8x"}) {
        EXPECT_EQ(pcf.refusal.find(reason) == std::string::npos,
                  bdf.refusal.find(reason) == std::string::npos)
            << pcf.refusal << bdf.refusal;
      }
      ++refused;
      return;
    }
    EXPECT_EQ(pcf, bdf);
    ++same;
  });
  RecordProperty("same", same);
  RecordProperty("refused", refused);
  EXPECT_GE(same, AtLeast(100)) << "xfonts-base's fonts are missing";
}

// As base fonts alike: both serve, each character with the same glyph, or both are refused with
// the same message. (pcf2bdf writes the glyphs in the order of their codes, which need not be the
// PCF's, so that the two may differ in the order of the glyphs alone.)
TEST(GlyphfontSystemFonts, XFontsServeAsBaseFontsAsTheirBdfDoes) {
  if (FindProgram("pcf2bdf").empty()) GTEST_SKIP() << "pcf2bdf is not installed";
  int based = 0;
  const glyphfont::Design design = PatternGlyphs();
  ForEachXFontAndItsBdf([&](const TempDir& dir) {
    const Outcome pcf = Based(dir.File("font.pcf"), design);
    const Outcome bdf = Based(dir.File("font.bdf"), design);
    EXPECT_EQ(pcf, bdf);
    if (pcf.refusal.empty()) ++based;
  });
  RecordProperty("based", based);
  // 8x16 of xfonts-base, and Terminus's of 16 rows in Unicode and ISO 8859-1; the sample may
  // hold none of them.
  if (!test_support::kSanitizedBuild) {
    EXPECT_GE(based, 5) << "xfonts-terminus's fonts are missing";
  }
}

// Unifont's lines "XXXX:32 digits" of U+0021 to U+007E, as the file holds them.
std::vector<std::string> UnifontAsciiLines(const std::string& hex) {
  std::vector<std::string> lines;
  std::istringstream stream(hex);
  std::string line;
  while (std::getline(stream, line)) {
    const unsigned long code = std::stoul(line.substr(0, line.find(':')), nullptr, 16);
    if (code >= 0x21 && code <= 0x7E) lines.push_back(line);
  }
  return lines;
}

TEST(GlyphfontSystemFonts, UnifontGivesItsAsciiGlyphsAndTheExportGivesItsLinesBack) {
  std::string path = "/usr/share/unifont/unifont.hex";
  if (!test_support::FileExists(path)) path += ".gz";
  if (!test_support::FileExists(path)) GTEST_SKIP() << "unifont is not installed";
  const std::string hex =
      path.size() > 3 && path.substr(path.size() - 3) == ".gz" ? Gunzip(path) : ReadFile(path);
  int narrow = 0, wide = 0;
  std::istringstream lines(hex);
  std::string line;
  while (std::getline(lines, line)) ++(line.size() - line.find(':') - 1 == 32 ? narrow : wide);
  TempDir dir;
  ProcessResult imported = Glyphfont(dir, {"import", path, "font.scr"});
  ASSERT_EQ(imported.exit_code, 0) << imported.err;
  EXPECT_EQ(imported.err, "glyphfont: warning: " + path + ": passed over " + std::to_string(wide) +
                              " glyphs wider than 8 dots\n" +
                              LeftOutLine(path, std::to_string(narrow - 95) +
                                                    " glyphs outside codes 33-126 and the space"));
  ProcessResult exported = Glyphfont(dir, {"export", "font.scr", "font.hex"});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  const std::vector<std::string> expected = UnifontAsciiLines(hex);
  ASSERT_EQ(expected.size(), 94u);
  EXPECT_EQ(UnifontAsciiLines(ReadFile(dir.File("font.hex"))), expected);
}

}  // namespace
}  // namespace glyphfont_test
