#pragma once
// What the kit's tests share: a screen filled with a marker, the screen as one comparable value,
// and the probe program that runs kit procedures which stop the process.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace kit_test {

// Every cell of the screen holds `code` in `attribute`; the cursor is left at (1, 1).
void FillScreen(uint8_t code, uint8_t attribute);

// The visible page's 4000 bytes.
std::string ScreenBytes(test_support::TestMachine& m);

// The cells whose character or attribute differ between two pages, as (column, row).
std::vector<std::pair<int, int>> ChangedCells(const std::string& before, const std::string& after);

struct ProbeRun {
  int exit_code = -1;
  std::string out;
  std::string adapter;  // the adapter file after the run
  std::string trace;
  uint8_t Char(int column, int row) const;
  uint8_t Attr(int column, int row) const;
  int CursorColumn() const;  // 1-based
  int CursorRow() const;
};

// The probe on a fresh adapter of its own; `args` are its steps (see kit_probe/main.cpp).
ProbeRun RunKitProbe(const std::vector<std::string>& args);

// The probe with its cursor at (10, 20) in yellow on red, then `call`. The normal attribute of
// a fresh adapter, 07h, thus differs from the current one.
ProbeRun RunKitStop(const std::vector<std::string>& call);

// A kit stop as RunKitStop sets it up: exit code 1, `message` on standard output and at
// (10, 20) in `attribute`, and the cursor after it or, with a line break, at (1, 21).
enum class Break { kNone, kLine };
testing::AssertionResult StoppedWith(const ProbeRun& run, const std::string& message,
                                     uint8_t attribute, Break line_break);

}  // namespace kit_test
