// The save dialog's name cleaning, and the progress figure that saving and loading show.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/main_screen.h"
#include "editor/save_dialog.h"
#include "tests/support/test_support.h"

namespace {

TEST(NameCleaning, StripsLeadingBlanksAndKeepsDigitsAndCodesSixtyFourToOneTwentyTwo) {
  std::string text = " my font!";
  StripLeadingBlanks(text);
  EXPECT_EQ(text, "my font!");
  FilterNameChars(text);
  EXPECT_EQ(text, "myfont");
  for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"   ", ""}, {"", ""}, {"  a b ", "a b "}, {"\ta", "\ta"}, {"..--", "..--"}}) {
    std::string stripped = in;
    StripLeadingBlanks(stripped);
    EXPECT_EQ(stripped, out) << "'" << in << "'";
  }
  std::string all;
  for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
  FilterNameChars(all);
  std::string kept = "0123456789";
  for (int code = 64; code <= 122; ++code) kept += static_cast<char>(code);
  EXPECT_EQ(all, kept);
}

TEST(Progress, CountsToOneHundredAtColumnSixAndClearsToBlanks) {
  test_support::TestMachine machine;
  const int shown[] = {2,  4,  6,  9,  11, 13, 15, 17, 19, 21, 23, 26, 28, 30, 32, 34,
                       36, 38, 41, 43, 45, 47, 49, 51, 53, 56, 58, 60, 62, 64, 66, 68,
                       70, 73, 75, 77, 79, 81, 83, 85, 88, 90, 92, 94, 96, 98, 100};
  std::string last = "    ";
  for (int record = 1; record <= 94; ++record) {
    ShowProgress(record);
    std::string text;
    for (int column = 6; column <= 9; ++column) text += static_cast<char>(machine.Char(column, 25));
    if (record % 2 == 0) {
      std::string figure = std::to_string(shown[record / 2 - 1]) + "%";
      if (figure.size() < 3) figure = " " + figure;
      EXPECT_EQ(text.substr(0, figure.size()), figure) << record;
      EXPECT_EQ(machine.Attr(6, 25), 0x70) << record;
    } else {
      EXPECT_EQ(text, last) << record;  // odd records show nothing new
    }
    last = text;
  }
  ClearProgress();
  for (int column = 6; column <= 9; ++column) {
    EXPECT_EQ(machine.Char(column, 25), ' ');
    EXPECT_EQ(machine.Attr(column, 25), 0x70);
  }
}

}  // namespace
