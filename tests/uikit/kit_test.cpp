/*
 * Draws and compares whole screens inside the test's own process, and runs the probe program in
 * another process, where a kit stop can end it without ending the test. RunKitProbe loads the
 * adapter and trace files the child leaves behind, and ProbeRun decodes screen cells and cursor
 * from the adapter bytes. RunKitStop puts a known cursor and colour in front of the call, and
 * StoppedWith relies on exactly that setup.
 */
#include "tests/uikit/kit_test.h"

#include "platform/pc.h"

namespace kit_test {

namespace {
// Byte positions in the adapter file; the cursor bytes count from 0, so the readers add 1.
constexpr int kAdapterVideoOffset = 64;
constexpr int kAdapterCursorColumn = 13;
constexpr int kAdapterCursorRow = 14;

// Two bytes a cell, the character first and then its attribute: (10, 20) gives 2 * (19 * 80 + 9) =
// 3058.
int CellOffset(int column, int row) { return 2 * ((row - 1) * 80 + column - 1); }
}  // namespace

void FillScreen(uint8_t code, uint8_t attribute) {
  for (uint8_t row = 1; row <= 25; ++row) {
    for (uint8_t column = 1; column <= 80; ++column) {
      pc::GotoXY(column, row);
      pc::WriteCharAttr(code, attribute, 1);
    }
  }
  pc::GotoXY(1, 1);
}

std::string ScreenBytes(test_support::TestMachine& m) {
  // The length is explicit because a cell may hold a zero byte, which would end a C string early.
  return std::string(reinterpret_cast<const char*>(m.machine().adapter().video()), 4000);
}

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

uint8_t ProbeRun::Char(int column, int row) const {
  // at() throws if the adapter file is too short, and the cast keeps codes above 127 positive.
  return static_cast<uint8_t>(adapter.at(kAdapterVideoOffset + CellOffset(column, row)));
}

uint8_t ProbeRun::Attr(int column, int row) const {
  return static_cast<uint8_t>(adapter.at(kAdapterVideoOffset + CellOffset(column, row) + 1));
}

int ProbeRun::CursorColumn() const {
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
  probe.adapter = test_support::ReadFile(run.adapter);
  probe.trace = test_support::ReadFile(run.trace);
  return probe;
}

ProbeRun RunKitStop(const std::vector<std::string>& call) {
  // Yellow 14 on red 4 makes attribute 4Eh.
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
    const int column = 10 + static_cast<int>(i);
    if (run.Char(column, 20) != static_cast<uint8_t>(message[i]) ||
        run.Attr(column, 20) != attribute) {
      return testing::AssertionFailure()
             << "cell " << column << ",20 holds " << int(run.Char(column, 20)) << " in "
             << int(run.Attr(column, 20));
    }
  }
  // A five-character message leaves the cursor at (15, 20), or at (1, 21) after a line break.
  const int end_column = with_break ? 1 : 10 + static_cast<int>(message.size());
  const int end_row = with_break ? 21 : 20;
  if (run.CursorColumn() != end_column || run.CursorRow() != end_row) {
    return testing::AssertionFailure() << "cursor " << run.CursorColumn() << "," << run.CursorRow();
  }
  return testing::AssertionSuccess();
}

}  // namespace kit_test
