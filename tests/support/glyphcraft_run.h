#pragma once
// build/glyphcraft run as a process in a folder of its own, with the script front, a trace and
// an adapter of its own; the script's dumps and font blocks are written into the same folder.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "fontcore/glyph.h"
#include "tests/support/test_support.h"

namespace editor_test {

class GlyphcraftRun {
 public:
  GlyphcraftRun() = default;

  // The folder is the program's current directory; files put there first are its font files.
  const test_support::TempDir& dir() const { return dir_; }
  std::string adapter() const { return dir_.File("adapter"); }

  // Runs the program to its end with `script`. A file size limit (in KiB, 0 for none) makes
  // every write past that size fail, as on a full disk; the adapter file must exist already.
  void Start(const std::string& script, int file_size_limit_kib = 0);
  // Runs another program (a path, or a name in the build folder) with `args` the same way.
  void StartProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::string& script);

  int exit_code() const { return result_.exit_code; }
  const std::string& out() const { return result_.out; }
  const std::string& err() const { return result_.err; }

  // The files of the folder other than the run's own (adapter, script, trace, *.txt dumps and
  // *.bin font blocks), sorted: the font files and anything left beside them.
  std::vector<std::string> FolderFiles() const;
  std::string ReadFolderFile(const std::string& name) const;

  // The dump the script wrote with `dump NAME`.
  test_support::Dump Screen(const std::string& name) const;
  // The row bytes of `code` in the font block the script wrote with `font NAME`.
  RowBytes Shape(const std::string& name, uint8_t code) const;
  // The trace lines that start with `prefix`.
  std::vector<std::string> Trace(std::string_view prefix = {}) const;
  // The character code left in cell (column, row) of the adapter's screen when the run ended.
  uint8_t FinalCode(int column, int row) const;
  // How many times the 800 Hz low tone sounded.
  int LowBeeps() const;

 private:
  void Run(test_support::Run& run, const std::string& script);

  test_support::TempDir dir_;
  test_support::ProcessResult result_;
};

// A font file of 94 records: `glyphs` gives the set pixels (column, row) of some codes.
struct GlyphPixels {
  int code;
  std::vector<std::pair<int, int>> pixels;
};
std::string FontFile(std::initializer_list<GlyphPixels> glyphs);
// The 128 bytes of record `code` - 32 of a font file.
std::string Record(const std::string& font_file, int code);

// The looks of a pixel's two cells in the editing grid.
enum class Look { kClear, kSet, kCursorOnClear, kCursorOnSet, kOther };
Look PixelLook(const test_support::Dump& screen, int column, int row);

// `count` cells of `row` from `column` on, as UTF-8 text.
std::string Cells(const test_support::Dump& screen, int column, int row, int count);

// Whether two dumps show the same characters in the same colours; the rows that differ are
// named in the failure message.
::testing::AssertionResult SameScreen(const test_support::Dump& a, const test_support::Dump& b);

// Whether the dump the script wrote as `name` matches tests/scenarios/golden/`golden`, cell by cell
// and in its cursor and mouse lines.
::testing::AssertionResult MatchesGolden(const GlyphcraftRun& run, const std::string& name,
                                         const std::string& golden);

// Whether the screen shows the window of a failed file operation with `message`.
::testing::AssertionResult ShowsFileError(const test_support::Dump& screen,
                                          const std::string& message);

// The grid cursor coordinates of the status line, columns 15 to 19 of row 25 (" 4/ 8").
std::string GridCoordinates(const test_support::Dump& screen);

// Where main-screen button n (1 to 12) is: its label starts at (column, row) and is `length`
// cells long; its face reaches `half_height` rows above and below, its shadow one row lower.
struct ButtonGeometry {
  int column, row, half_height, length;
};
const ButtonGeometry& MainButton(int n);

// Whether main-screen button n (1 to 12) is drawn pressed: its face covers the cell where the
// released button has its lower-half-block shadow.
bool ButtonPressed(const test_support::Dump& screen, int n);

// Row bytes with the given pixels (column, row) set: column 1 is the high bit, row 1 the first
// byte, as the adapter takes a character's rows.
RowBytes RowsWith(const std::vector<std::pair<int, int>>& pixels);

// Script lines that press the key `name` `times` times.
std::string Keys(const std::string& name, int times);

// Script lines that open the save dialog, type `name` into the emptied field and take the bar's
// first choice (Save, or Overwrite when the file exists) with Enter, then let the save finish.
std::string SaveAs(const std::string& name);

// The UTF-8 text of code page 437 code `code` as the dump shows it.
std::string Cp437(uint8_t code);

}  // namespace editor_test
