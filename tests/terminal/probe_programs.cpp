// The test program doubles as small interactive programs for the pane, for what Glyphcraft
// itself never does on purpose: with TERMINAL_PROBE set to a probe's name it runs that probe on
// a machine of its own, with the front GLYPHCRAFT_FRONT chooses, instead of the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/fronts/run_program.h"
#include "platform/pc.h"
#include "tests/terminal/probe_programs.h"
#include "uikit/kit_error.h"

namespace terminal_test {
namespace {

// A key, then run-time error 5 as a failed file call gives it.
void RunTimeErrorProbe() {
  pc::ReadKey();
  pc::RunError(5);
}

// A key, then the kit's report of a wrong argument.
void KitErrorProbe() {
  pc::ReadKey();
  KitError(kKitErrorText, 0x0C, MessageEnd::kLineBreak, 1);
}

// Every attribute byte, one per cell from the top left, on its own letter; then it waits for
// keys for ever.
void AttributesProbe() {
  for (int attribute = 0; attribute < 256; ++attribute) {
    pc::GotoXY(static_cast<uint8_t>(attribute % 80 + 1), static_cast<uint8_t>(attribute / 80 + 1));
    pc::WriteCharAttr(AttributesProbeCharacter(attribute), static_cast<uint8_t>(attribute), 1);
  }
  pc::GotoXY(kAttributesProbeCursorColumn, kAttributesProbeCursorRow);
  for (;;) pc::ReadKey();
}

// The BIOS cursor's shape by the keys typed: b a block, u the usual underline, h hidden; q ends.
void CursorShapesProbe() {
  pc::GotoXY(kAttributesProbeCursorColumn, kAttributesProbeCursorRow);
  for (;;) {
    switch (pc::ReadKey()) {
      case 'b': pc::SetCursorShape(0x0007); break;
      case 'u': pc::SetCursorShape(0x0607); break;
      case 'h': pc::SetCursorShape(0x2000); break;
      case 'q': return;
      default: break;
    }
  }
}

}  // namespace

int RunProbe(const std::string& name) {
  void (*body)() = name == "run-time-error"  ? RunTimeErrorProbe
                   : name == "kit-error"     ? KitErrorProbe
                   : name == "attributes"    ? AttributesProbe
                   : name == "cursor-shapes" ? CursorShapesProbe
                                             : nullptr;
  if (body == nullptr) return 2;
  char program[] = "probe";
  char* argv[] = {program, nullptr};
  return platform::RunProgram("probe", platform::ProgramKind::kInteractive, 1, argv, body);
}

uint8_t AttributesProbeCharacter(int attribute) { return static_cast<uint8_t>('A' + attribute % 26); }

}  // namespace terminal_test

int main(int argc, char** argv) {
  if (const char* probe = std::getenv("TERMINAL_PROBE")) return terminal_test::RunProbe(probe);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
