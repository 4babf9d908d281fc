// The key map over every possible code.
#include "uikit/key_map.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(KeyMap, MapsTheListedCodesAndReturnsEveryOtherUnchanged) {
  const std::map<int, int> mapped = {
      {59, 101}, {60, 102}, {61, 103}, {62, 104}, {63, 105}, {64, 106}, {65, 107},
      {66, 108}, {67, 109}, {68, 110},                        // F1 to F10
      {71, 7},   {72, 8},   {73, 9},   {75, 4},   {77, 6},   {79, 1},   {80, 2},
      {81, 3},   {82, 0},   {83, 11},                         // the keypad's keys
      {8, 108},  {9, 109},                                    // Backspace and Tab read as F8, F9
  };
  for (int code = 0; code <= 255; ++code) {
    const auto found = mapped.find(code);
    const int expected = found == mapped.end() ? code : found->second;
    EXPECT_EQ(KEY_MAP(static_cast<uint8_t>(code)), expected) << code;
  }
}

}  // namespace
