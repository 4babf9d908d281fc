/*
 * Gives the kit's tests two ways to look at an 80 by 25 text screen. Inside the test's process, a
 * test fills the screen, takes its bytes before and after a drawing, and compares them or renders
 * a region as text. For procedures that stop the program, a separate probe process is run, and its
 * exit code, output and saved adapter file come back as a ProbeRun. Both ways share the same cell
 * layout and count columns and rows from 1.
 */
#include "tests/uikit/kit_test.h"

#include <cstdio>
#include <set>

#include "platform/internal/host/cp437.h"
#include "platform/pc.h"

namespace kit_test {

namespace {
// Places in the adapter file the probe leaves behind: the cursor's column and row, and the start
// of the screen's cells.
constexpr int kAdapterVideoOffset = 64;
constexpr int kAdapterCursorColumn = 13;
constexpr int kAdapterCursorRow = 14;

// A cell is two bytes, the character and then its attribute. Cell (1, 1) is at 0, and (62, 13) at
// 2 * (12 * 80 + 61) = 2042.
int CellOffset(int column, int row) { return 2 * ((row - 1) * 80 + column - 1); }

// A character as the screen dump shows it, but for the two blank glyphs besides the space, told
// apart from it: code 0 as ␀, code 255 as ⍽.
std::string CellText(uint8_t code) {
  if (code == 0) return "␀";
  if (code == 255) return "⍽";
  return platform::Utf8(platform::kCp437ToUnicode[code]);
}
}  // namespace

void FillScreen(uint8_t code, uint8_t attribute) {
  for (uint8_t row = 1; row <= 25; ++row) {
    for (uint8_t column = 1; column <= 80; ++column) {
      pc::GotoXY(column, row);
      pc::WriteCharAttr(code, attribute, 1);
    }
  }
  // The cursor ends at the top left, so a test that needs it elsewhere must place it after the
  // fill.
  pc::GotoXY(1, 1);
}

std::string ScreenBytes(test_support::TestMachine& m) {
  // 80 * 25 cells of 2 bytes make 4000. The length is given because cells may hold zero bytes, and
  // the copy keeps the snapshot unchanged by later drawing.
  return std::string(reinterpret_cast<const char*>(m.machine().adapter().video()), 4000);
}

// A cell counts as changed if its character or its attribute differs. One rewritten with the same
// values is not reported.
std::vector<std::pair<int, int>> ChangedCells(const std::string& before, const std::string& after) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const int at = CellOffset(column, row);
      if (before.compare(at, 2, after, at, 2) != 0) cells.emplace_back(column, row);
    }
  }
  return cells;
}

std::string Picture(test_support::TestMachine& m, Region region, const Legend& legend) {
  std::string characters;
  std::string attributes;
  std::set<uint8_t> unknown;
  for (int row = region.top; row <= region.bottom; ++row) {
    for (int column = region.left; column <= region.right; ++column) {
      characters += CellText(m.Char(column, row));
      const uint8_t attribute = m.Attr(column, row);
      char letter = '?';
      // The loop does not stop at a match, so if two letters share an attribute, the later one in
      // the legend is shown.
      for (const auto& [shown, value] : legend) {
        if (value == attribute) letter = shown;
      }
      if (letter == '?') unknown.insert(attribute);
      attributes += letter;
    }
    characters += '\n';
    attributes += '\n';
  }
  std::string picture = characters + "\n" + attributes;
  // Attributes missing from the legend are listed in hex, sorted and without repeats, such as \"?
  // = 1E 4E\", so a failed comparison names the colours it found.
  if (!unknown.empty()) {
    picture += "? =";
    for (uint8_t attribute : unknown) {
      char hex[8];
      std::snprintf(hex, sizeof hex, " %02X", attribute);
      picture += hex;
    }
    picture += '\n';
  }
  return picture;
}

std::vector<std::pair<int, int>> ChangedOutside(const std::string& before, const std::string& after,
                                                Region region) {
  std::vector<std::pair<int, int>> outside;
  for (auto [column, row] : ChangedCells(before, after)) {
    // The region's edges belong to it.
    if (column < region.left || column > region.right || row < region.top || row > region.bottom) {
      outside.emplace_back(column, row);
    }
  }
  return outside;
}

std::string ChangesPicture(const std::string& before, const std::string& after, Region region) {
  const auto changed = ChangedCells(before, after);
  const std::set<std::pair<int, int>> cells(changed.begin(), changed.end());
  std::string picture;
  for (int row = region.top; row <= region.bottom; ++row) {
    for (int column = region.left; column <= region.right; ++column) {
      picture += cells.count({column, row}) == 1 ? '#' : '.';
    }
    picture += '\n';
  }
  const auto outside = ChangedOutside(before, after, region);
  // Changes beyond the region are added as a line such as \"outside: 5,3 6,3\", so they cannot go
  // unseen.
  if (!outside.empty()) {
    picture += "outside:";
    for (auto [column, row] : outside) {
      picture += " " + std::to_string(column) + "," + std::to_string(row);
    }
    picture += '\n';
  }
  return picture;
}

uint8_t ProbeRun::Char(int column, int row) const {
  // The checked access throws if the adapter file is empty or too short, instead of reading past
  // its end.
  return static_cast<uint8_t>(adapter.at(kAdapterVideoOffset + CellOffset(column, row)));
}

uint8_t ProbeRun::Attr(int column, int row) const {
  return static_cast<uint8_t>(adapter.at(kAdapterVideoOffset + CellOffset(column, row) + 1));
}

int ProbeRun::CursorColumn() const {
  // The file counts from 0. The cast comes before the addition because char may be signed.
  return static_cast<uint8_t>(adapter.at(kAdapterCursorColumn)) + 1;
}
int ProbeRun::CursorRow() const { return static_cast<uint8_t>(adapter.at(kAdapterCursorRow)) + 1; }

ProbeRun RunKitProbe(const std::vector<std::string>& args) {
  test_support::TempDir dir;
  test_support::Run run;
  run.program = KIT_PROBE_PATH;
  run.args = args;
  run.adapter = dir.File("adapter");
  run.trace = dir.File("trace");
  const test_support::ProcessResult result = test_support::RunProcess(run);
  ProbeRun probe;
  probe.exit_code = result.exit_code;
  probe.out = result.out;
  // The files are read into strings while the directory object still exists, so the result does
  // not depend on it.
  probe.adapter = test_support::ReadFile(run.adapter);
  probe.trace = test_support::ReadFile(run.trace);
  return probe;
}

ProbeRun RunKitStop(const std::vector<std::string>& call) {
  // The position (10, 20) is what StoppedWith expects, so the two must change together.
  std::vector<std::string> args = {"at", "10", "20", "colour", "14", "4"};
  args.insert(args.end(), call.begin(), call.end());
  return RunKitProbe(args);
}

testing::AssertionResult StoppedWith(const ProbeRun& run, const std::string& message,
                                     uint8_t attribute, Break line_break) {
  const bool with_break = line_break == Break::kLine;
  if (run.exit_code != 1) return testing::AssertionFailure() << "exit code " << run.exit_code;
  if (run.out != message + (with_break ? "\n" : "")) {
    return testing::AssertionFailure() << "output '" << run.out << "'";
  }
  for (size_t i = 0; i < message.size(); ++i) {
    // The message has to fit in its row: from column 10 there is room for 71 characters.
    const int column = 10 + static_cast<int>(i);
    if (run.Char(column, 20) != static_cast<uint8_t>(message[i]) ||
        run.Attr(column, 20) != attribute) {
      return testing::AssertionFailure()
             << "cell " << column << ",20 holds " << int(run.Char(column, 20)) << " in "
             << int(run.Attr(column, 20));
    }
  }
  // A message of 24 characters without a break leaves the cursor in column 34 of row 20; with a
  // break it goes to column 1 of row 21.
  const int end_column = with_break ? 1 : 10 + static_cast<int>(message.size());
  const int end_row = with_break ? 21 : 20;
  if (run.CursorColumn() != end_column || run.CursorRow() != end_row) {
    return testing::AssertionFailure() << "cursor " << run.CursorColumn() << "," << run.CursorRow();
  }
  return testing::AssertionSuccess();
}

}  // namespace kit_test
