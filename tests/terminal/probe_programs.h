#pragma once
// The probes the test program runs in a pane when TERMINAL_PROBE names one: "run-time-error",
// "kit-error" (each ends that way after the first key), "attributes" (every attribute byte
// on screen, then waits) and "cursor-shapes" (the cursor in the shapes keys ask for).
#include <cstdint>
#include <string>

namespace terminal_test {

inline constexpr char kKitErrorText[] = "Zly parameter pre ramcek";
inline constexpr uint8_t kAttributesProbeCursorColumn = 10;
inline constexpr uint8_t kAttributesProbeCursorRow = 20;

// Runs the probe `name`; its exit code.
int RunProbe(const std::string& name);

// The letter the attributes probe shows attribute `attribute` on.
uint8_t AttributesProbeCharacter(int attribute);

}  // namespace terminal_test
