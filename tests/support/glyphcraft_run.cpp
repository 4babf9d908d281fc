/*
 * Runs a program in a temporary folder and turns the files left there into values a test can
 * compare. Both start calls fill in what differs between them and pass it to one private method,
 * which adds the folder's paths, runs the process and keeps its result. The readers open the
 * folder's files afresh on each call, so dumps, font blocks and the trace have content only after
 * a start. The free functions work without a run: some build font files and script text, others
 * interpret a parsed dump by 1-based screen columns and rows.
 */
#include "tests/support/glyphcraft_run.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/internal/devices/adapter.h"
#include "platform/internal/host/cp437.h"
#include "tests/support/font_files.h"

namespace editor_test {

void GlyphcraftRun::Start(const std::string& script, int file_size_limit_kib) {
  test_support::Run run;
  run.program = "glyphcraft";
  if (file_size_limit_kib > 0) {
    // An ignored SIGXFSZ stays ignored across exec, so a write past the limit fails with EFBIG.
    run.program = "/bin/bash";
    // bash counts ulimit -f in KiB, so 11 allows 11,264 bytes. The first argument after the
    // command string becomes $0, which hands over the program's path without quoting it into the
    // command. Because exec replaces the shell, the exit code is the program's own.
    run.args = {"-c",
                "trap '' XFSZ; ulimit -f " + std::to_string(file_size_limit_kib) + "; exec \"$0\"",
                test_support::ProgramPath("glyphcraft")};
  }
  Run(run, script);
}

void GlyphcraftRun::StartProgram(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& script) {
  test_support::Run run;
  run.program = program;
  run.args = args;
  Run(run, script);
}

// Overwrites the folder, script, adapter and trace settings of `run`, so callers set only the
// program and its arguments. A second start in the same object replaces the stored result but
// keeps the folder and its files.
void GlyphcraftRun::Run(test_support::Run& run, const std::string& script) {
  run.cwd = dir_.path();
  run.script = script;
  run.adapter = adapter();
  run.trace = dir_.File("trace");
  result_ = test_support::RunProcess(run);
}

std::vector<std::string> GlyphcraftRun::FolderFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    std::string name = entry.path().filename().string();
    auto ends_with = [&name](std::string_view end) {
      return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    // The match is case-sensitive and covers folders as well as files, so a directory named
    // FONT.BAK is listed too.
    if (name == "adapter" || name == "adapter-script" || name == "trace" || ends_with(".txt") ||
        ends_with(".bin")) {
      continue;
    }
    names.push_back(name);
  }
  // Directory iteration has no defined order; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

std::string GlyphcraftRun::ReadFolderFile(const std::string& name) const {
  return test_support::ReadFile(dir_.File(name));
}

test_support::Dump GlyphcraftRun::Screen(const std::string& name) const {
  return test_support::ParseDump(test_support::ReadFile(dir_.File(name)));
}

RowBytes GlyphcraftRun::Shape(const std::string& name, uint8_t code) const {
  std::string block = test_support::ReadFile(dir_.File(name));
  RowBytes rows{};
  // A full block is 256 characters of 16 bytes. A missing or short one gives all-zero rows, the
  // same value as a blank glyph.
  if (block.size() < 4096) return rows;
  for (int i = 0; i < kGlyphRows; ++i) rows[i] = static_cast<uint8_t>(block[16 * code + i]);
  return rows;
}

std::vector<std::string> GlyphcraftRun::Trace(std::string_view prefix) const {
  std::istringstream lines(test_support::ReadFile(dir_.File("trace")));
  std::vector<std::string> found;
  for (std::string line; std::getline(lines, line);) {
    // Searching backwards from position 0 can match only at the line's start; an empty prefix
    // keeps every line.
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

uint8_t GlyphcraftRun::FinalCode(int column, int row) const {
  std::string file = test_support::ReadFile(adapter());
  // Each cell takes two bytes, the character first, in rows of 80. Column 3 of row 2 is 2 * (80 +
  // 2) = 164 bytes into the video memory.
  size_t at = platform::adapter_layout::kVideoOffset + 2 * (80 * (row - 1) + (column - 1));
  return at < file.size() ? static_cast<uint8_t>(file[at]) : 0;
}

// The space after 800 keeps out longer numbers such as 8000.
int GlyphcraftRun::LowBeeps() const { return static_cast<int>(Trace("tone 800 ").size()); }

std::string FontFile(std::initializer_list<GlyphPixels> glyphs) {
  test_support::FontPatterns patterns{};
  for (const GlyphPixels& glyph : glyphs) {
    for (auto [column, row] : glyph.pixels) {
      // The code must lie in 33 to 126, since it indexes the array directly: '~' is 126 - 33 = 93,
      // the last pattern.
      GridCell(patterns[glyph.code - kFirstFontCode], column, row) = 1;
    }
  }
  return test_support::FontFileOf(patterns);
}

std::string Record(const std::string& font_file, int code) {
  // '~' starts at 128 * 93 = 11,904 and ends at 12,032, exactly the length of a whole font file.
  size_t at = size_t{RECORD_SIZE} * static_cast<size_t>(code - kFirstFontCode);
  return at + RECORD_SIZE <= font_file.size() ? font_file.substr(at, RECORD_SIZE) : std::string();
}

Look PixelLook(const test_support::Dump& screen, int column, int row) {
  // A pixel is two cells wide and the grid starts at cell (2, 2): pixel (4, 8) covers cells 8 and
  // 9 of row 9. Both cells must agree, or the look is kOther.
  int x = 2 * column;
  int y = row + 1;
  if (screen.Char(x, y) != screen.Char(x + 1, y) || screen.Attr(x, y) != screen.Attr(x + 1, y)) {
    return Look::kOther;
  }
  const std::string light = Cp437(0xB0);
  const std::string medium = Cp437(0xB1);
  uint8_t attribute = screen.Attr(x, y);
  if (screen.Char(x, y) == light && attribute == 0x78) return Look::kClear;
  if (screen.Char(x, y) != medium) return Look::kOther;
  switch (attribute) {
    case 0x08:
      return Look::kSet;
    case 0x71:
      return Look::kCursorOnClear;
    case 0x19:
      return Look::kCursorOnSet;
    default:
      return Look::kOther;
  }
}

std::string Cells(const test_support::Dump& screen, int column, int row, int count) {
  std::string text;
  for (int at = column; at < column + count; ++at) text += screen.Char(at, row);
  return text;
}

::testing::AssertionResult SameScreen(const test_support::Dump& a, const test_support::Dump& b) {
  // All differing rows are gathered before failing. Two identical texts under a row number mean
  // that only its colours differ.
  std::string differences;
  for (int row = 1; row <= 25; ++row) {
    if (a.Row(row) != b.Row(row) || a.attribute[row - 1] != b.attribute[row - 1]) {
      differences += "\n row " + std::to_string(row) + ":\n  " + a.Row(row) + "\n  " + b.Row(row);
    }
  }
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screens differ:" << differences;
}

::testing::AssertionResult MatchesGolden(const GlyphcraftRun& run, const std::string& name,
                                         const std::string& golden) {
  test_support::Dump expected = test_support::ParseDump(test_support::ReadFile(
      std::string(GLYPHCRAFT_SOURCE_DIR) + "/tests/scenarios/golden/" + golden));
  test_support::Dump actual = run.Screen(name);
  ::testing::AssertionResult same = SameScreen(actual, expected);
  if (!same) return same;
  if (actual.cursor != expected.cursor || actual.mouse != expected.mouse) {
    return ::testing::AssertionFailure() << actual.cursor << ", " << actual.mouse << " instead of "
                                         << expected.cursor << ", " << expected.mouse;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsFileError(const test_support::Dump& screen,
                                          const std::string& message) {
  std::string title = Cells(screen, 37, 10, 7);
  std::string row = Cells(screen, 19, 11, 42);
  if (title != " Error " || row.find(message) == std::string::npos || screen.Attr(40, 11) != 0x4F) {
    return ::testing::AssertionFailure() << "no error window with '" << message << "': '" << title
                                         << "', '" << row << "'";
  }
  return ::testing::AssertionSuccess();
}

std::string GridCoordinates(const test_support::Dump& screen) { return Cells(screen, 15, 25, 5); }

const ButtonGeometry& MainButton(int n) {
  static constexpr ButtonGeometry kButtons[12] = {
      {34, 23, 0, 11}, {34, 21, 0, 11}, {34, 14, 0, 11}, {34, 12, 0, 11},
      {34, 10, 0, 11}, {34, 7, 0, 11},  {34, 5, 0, 11},  {50, 11, 1, 13},
      {65, 11, 1, 13}, {65, 16, 1, 13}, {50, 21, 1, 28}, {50, 16, 1, 13},
  };
  return kButtons[n - 1];
}

bool ButtonPressed(const test_support::Dump& screen, int n) {
  const ButtonGeometry& b = MainButton(n);
  // This is the cell just right of the label, level with the face's top row: (45, 23) for button
  // 1, (63, 10) for button 8.
  return screen.Char(b.column + b.length, b.row - b.half_height) != Cp437(220);
}

RowBytes RowsWith(const std::vector<std::pair<int, int>>& pixels) {
  RowBytes rows{};
  // Pixel (4, 8) sets 0x80 >> 3 = 0x10 in rows[7]; pixels of the same row are combined, and
  // repeats do no harm.
  for (auto [column, row] : pixels) rows[row - 1] |= static_cast<uint8_t>(0x80 >> (column - 1));
  return rows;
}

std::string Keys(const std::string& name, int times) {
  std::string script;
  for (int i = 0; i < times; ++i) script += "key " + name + "\n";
  return script;
}

std::string SaveAs(const std::string& name) {
  // The first Enter ends the name, the second answers the bar.
  return "key F2\nkey C-y\ntype " + name + "\nkey Enter\nkey Enter\nwait 1000\n";
}

std::string Cp437(uint8_t code) {
  // Both codes become a plain space, so blank cells compare equal whichever code they hold.
  return code == 0 || code == 255 ? std::string(" ") : platform::Utf8(platform::kCp437ToUnicode[code]);
}

}  // namespace editor_test
