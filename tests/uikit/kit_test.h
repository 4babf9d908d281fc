#pragma once
// What the kit's tests share: a screen filled with a marker, the screen as one comparable value,
// a part of it as a picture in text, and the probe program that runs kit procedures which stop
// the process.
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

// A part of the screen: columns left to right and rows top to bottom, from 1.
struct Region {
  int left, top, right, bottom;
};

// The letter each attribute byte is drawn as in a picture.
using Legend = std::vector<std::pair<char, uint8_t>>;

// `region` of the visible page as text, a line per row: its characters as the screen dump shows
// them (codes 0 and 255 as ␀ and ⍽, not as spaces), an empty line, then its attributes, a
// cell's legend letter for each. An attribute the
// legend lacks is drawn '?', and a last line "? = 1F 2A" names those in hexadecimal.
std::string Picture(test_support::TestMachine& m, Region region, const Legend& legend);

// The cells outside `region` whose character or attribute differ between two pages.
std::vector<std::pair<int, int>> ChangedOutside(const std::string& before, const std::string& after,
                                                Region region);

// Which cells of `region` differ between two pages, a line per row: '#' changed, '.' not. A
// change outside the region adds a last line "outside: C,R ...".
std::string ChangesPicture(const std::string& before, const std::string& after, Region region);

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
