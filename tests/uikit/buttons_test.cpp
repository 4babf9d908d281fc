// Buttons: the released and pressed drawings cell by cell, how they cover each other, the hit
// area, and the stops on wrong definitions and undefined numbers.
#include "uikit/buttons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "tests/support/test_support.h"
#include "tests/uikit/kit_test.h"

namespace {

using kit_test::Break;
using test_support::TestMachine;

// Column 50, row 11, half height 1 and a label of 13 characters: face rows 10 to 12.
constexpr uint8_t kFace = 2, kShadow = 0, kText = 15, kHot = 14, kSurround = 1;
const std::string kPrefix = "Pre", kHotKey = "H", kSuffix = "otkeysuff";
const std::string kLabel = kPrefix + kHotKey + kSuffix;

void DefineTallButton(uint16_t number) {
  TLC_DEF(number, 50, 11, kFace, kShadow, kText, kHot, kSurround, 1, kPrefix, kHotKey, kSuffix);
}

uint8_t Attr(uint8_t foreground, uint8_t background) {
  return static_cast<uint8_t>(background << 4 | foreground);
}

uint8_t LabelAttr(int index) {
  return Attr(index == static_cast<int>(kPrefix.size()) ? kHot : kText, kFace);
}

// The cells both drawings of a button write, and no other.
std::set<std::pair<int, int>> ButtonCells(int c, int r, int h, int l) {
  std::set<std::pair<int, int>> cells;
  for (int row = r - h; row <= r + h; ++row) {
    for (int column = c; column <= c + l; ++column) cells.emplace(column, row);
  }
  for (int column = c + 1; column <= c + l; ++column) cells.emplace(column, r + h + 1);
  return cells;
}

std::set<std::pair<int, int>> Changed(const std::string& before, const std::string& after) {
  const auto cells = kit_test::ChangedCells(before, after);
  return {cells.begin(), cells.end()};
}

TEST(Buttons, ReleasedDrawingCellByCell) {
  TestMachine m;
  DefineTallButton(3);
  TLC_PRT(3);
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(m.Char(50 + i, 11), static_cast<uint8_t>(kLabel[i])) << i;
    EXPECT_EQ(m.Attr(50 + i, 11), LabelAttr(i)) << i;
    for (int row : {10, 12}) {
      EXPECT_EQ(m.Char(50 + i, row), ' ');
      EXPECT_EQ(m.Attr(50 + i, row), Attr(kText, kFace));
    }
  }
  EXPECT_EQ(m.Char(63, 10), 220);
  EXPECT_EQ(m.Attr(63, 10), Attr(kShadow, kSurround));
  for (int row : {11, 12}) {
    EXPECT_EQ(m.Char(63, row), 219);
    EXPECT_EQ(m.Attr(63, row), Attr(kShadow, kFace));
  }
  for (int column = 51; column <= 63; ++column) {
    EXPECT_EQ(m.Char(column, 13), 223) << column;
    EXPECT_EQ(m.Attr(column, 13), Attr(kShadow, kSurround)) << column;
  }
}

TEST(Buttons, PressedDrawingCellByCell) {
  TestMachine m;
  DefineTallButton(3);
  pc::SetTextAttr(0x0C);
  TLC_PSH(3);
  EXPECT_EQ(m.Char(50, 11), ' ');
  EXPECT_EQ(m.Attr(50, 11), Attr(0x0C, kSurround));  // keeps the foreground found on entry
  for (int row : {10, 12, 13}) {
    EXPECT_EQ(m.Char(50 + (row == 13), row), ' ') << row;
    EXPECT_EQ(m.Attr(50 + (row == 13), row), Attr(kText, kSurround)) << row;
  }
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(m.Char(51 + i, 11), static_cast<uint8_t>(kLabel[i])) << i;
    EXPECT_EQ(m.Attr(51 + i, 11), LabelAttr(i)) << i;
    for (int row : {10, 12}) {
      EXPECT_EQ(m.Char(51 + i, row), ' ');
      EXPECT_EQ(m.Attr(51 + i, row), Attr(kText, kFace));
    }
    EXPECT_EQ(m.Char(51 + i, 13), ' ') << i;
    EXPECT_EQ(m.Attr(51 + i, 13), Attr(kText, kSurround)) << i;
  }
}

TEST(Buttons, BothDrawingsWriteExactlyTheSameCells) {
  struct Case {
    int half_height;
    const char* hot_key;
  } cases[] = {{1, "H"}, {0, "H"}, {2, ""}};
  for (const Case& c : cases) {
    const int length =
        static_cast<int>(kPrefix.size() + std::string(c.hot_key).size() + kSuffix.size());
    const auto expected = ButtonCells(50, 11, c.half_height, length);
    for (auto draw : {TLC_PRT, TLC_PSH}) {
      TestMachine m;
      kit_test::FillScreen('.', 0x07);
      TLC_DEF(7, 50, 11, kFace, kShadow, kText, kHot, kSurround, c.half_height, kPrefix, c.hot_key,
              kSuffix);
      const std::string before = kit_test::ScreenBytes(m);
      draw(7);
      EXPECT_EQ(Changed(before, kit_test::ScreenBytes(m)), expected)
          << "half height " << c.half_height << (draw == TLC_PRT ? " released" : " pressed");
    }
  }
}

TEST(Buttons, ReleasedAfterPressedLooksLikeReleasedAlone) {
  for (int half_height : {0, 1, 2}) {
    std::string released_alone;
    {
      TestMachine m;
      kit_test::FillScreen('.', 0x07);
      TLC_DEF(1, 50, 11, kFace, kShadow, kText, kHot, kSurround, half_height, kPrefix, kHotKey,
              kSuffix);
      TLC_PRT(1);
      released_alone = kit_test::ScreenBytes(m);
    }
    TestMachine m;
    kit_test::FillScreen('.', 0x07);
    TLC_DEF(1, 50, 11, kFace, kShadow, kText, kHot, kSurround, half_height, kPrefix, kHotKey,
            kSuffix);
    TLC_PRT(1);
    TLC_PSH(1);
    TLC_PRT(1);
    EXPECT_EQ(kit_test::ScreenBytes(m), released_alone) << "half height " << half_height;
    TLC_PSH(1);
    TLC_PSH(1);
    TLC_PRT(1);
    EXPECT_EQ(kit_test::ScreenBytes(m), released_alone) << "half height " << half_height;
  }
}

TEST(Buttons, HalfHeightZeroHasOneFaceRow) {
  TestMachine m;
  TLC_DEF(2, 34, 21, 3, 0, 0, 4, 7, 0, "Sav", "e", " a font");
  TLC_PRT(2);
  EXPECT_EQ(m.Char(34, 21), 'S');
  EXPECT_EQ(m.Char(37, 21), 'e');
  EXPECT_EQ(m.Attr(37, 21), 0x34);
  EXPECT_EQ(m.Char(45, 21), 220);  // the one right-shadow cell, on the label row
  EXPECT_EQ(m.Attr(45, 21), 0x70);
  EXPECT_EQ(m.Char(35, 22), 223);
  EXPECT_EQ(m.Char(45, 22), 223);
  EXPECT_EQ(m.Char(34, 22), ' ');
  EXPECT_EQ(m.Char(34, 20), ' ');
}

TEST(Buttons, EmptyHotKeyWritesNothingInTheHotColour) {
  TestMachine m;
  TLC_DEF(4, 10, 5, 1, 0, 15, 12, 0, 0, "Load", "", "er");
  TLC_PRT(4);
  const std::string label = "Loader";
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(m.Char(10 + i, 5), static_cast<uint8_t>(label[i]));
    EXPECT_EQ(m.Attr(10 + i, 5), 0x1F);
  }
  EXPECT_EQ(m.Char(16, 5), 220);
}

TEST(Buttons, DrawingsKeepTheCallersCursorAndAttribute) {
  TestMachine m;
  DefineTallButton(5);
  for (auto draw : {TLC_PRT, TLC_PSH}) {
    pc::GotoXY(3, 4);
    pc::SetTextAttr(0x6D);
    draw(5);
    EXPECT_EQ(pc::WhereX(), 3);
    EXPECT_EQ(pc::WhereY(), 4);
    EXPECT_EQ(pc::TextAttr(), 0x6D);
  }
}

TEST(Buttons, HitAreaIsTheFaceRowsWithTheRightShadowColumn) {
  TestMachine m;
  TLC_DEF(6, 34, 21, 3, 0, 0, 4, 7, 0, "Sav", "e", " a font");
  DefineTallButton(8);
  struct Case {
    uint8_t column, row, number;
    bool hit;
  } cases[] = {
      {34, 21, 6, true},  {45, 21, 6, true},   {40, 21, 6, true},  {33, 21, 6, false},
      {46, 21, 6, false}, {40, 20, 6, false},  {40, 22, 6, false}, {50, 10, 8, true},
      {63, 12, 8, true},  {63, 13, 8, false},  {49, 11, 8, false}, {50, 9, 8, false},
      {64, 11, 8, false}, {40, 21, 8, false},  // another button's cell
      {1, 1, 9, false},   {40, 12, 9, false},  // never defined: no cell of the screen
      {34, 21, 0, false}, {34, 21, 21, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TLC_HIT(c.column, c.row, c.number), c.hit)
        << int(c.column) << "," << int(c.row) << " button " << int(c.number);
  }
}

TEST(Buttons, RedefiningReplacesTheSlot) {
  TestMachine m;
  TLC_DEF(10, 5, 5, 1, 0, 15, 14, 0, 0, "Old", "", "");
  TLC_DEF(10, 20, 8, 4, 0, 15, 14, 0, 0, "N", "e", "w");
  EXPECT_FALSE(TLC_HIT(5, 5, 10));
  EXPECT_TRUE(TLC_HIT(23, 8, 10));
  TLC_PRT(10);
  EXPECT_EQ(m.Char(20, 8), 'N');
  EXPECT_EQ(m.Char(5, 5), ' ');
}

std::vector<std::string> Define(int number, int column, int row, int half_height) {
  // An 11-character label: the right shadow of column 68 falls on column 79.
  return {"def",
          std::to_string(number),
          std::to_string(column),
          std::to_string(row),
          "2",
          "0",
          "15",
          "14",
          "1",
          std::to_string(half_height),
          "Abcde",
          "F",
          "ghijk"};
}

TEST(Buttons, DefinitionsOutsideTheScreenStop) {
  const std::string kMessage = "Zle zadane hodnoty pre umiestnenie (cislo) tlacitka!";
  struct Case {
    int number, column, row, half_height;
    bool accepted;
  } cases[] = {
      {20, 10, 5, 0, true},  {21, 10, 5, 0, false}, {0, 10, 5, 0, false}, {1, 0, 5, 0, false},
      {1, 1, 5, 0, true},    {1, 68, 5, 0, true},   {1, 69, 5, 0, false}, {1, 10, 2, 2, false},
      {1, 10, 3, 2, true},   {1, 10, 23, 1, true},  // the bottom shadow on row 25
      {1, 10, 24, 1, false},                        // the bottom shadow would fall below the screen
  };
  for (const Case& c : cases) {
    const kit_test::ProbeRun run =
        kit_test::RunKitStop(Define(c.number, c.column, c.row, c.half_height));
    const std::string what = "number " + std::to_string(c.number) + " at " +
                             std::to_string(c.column) + "," + std::to_string(c.row) + " half " +
                             std::to_string(c.half_height);
    if (c.accepted) {
      EXPECT_EQ(run.exit_code, 0) << what;
      EXPECT_EQ(run.out, "") << what;
    } else {
      EXPECT_TRUE(kit_test::StoppedWith(run, kMessage, 0x07, Break::kLine)) << what;
    }
  }
}

TEST(Buttons, DrawingAnUndefinedNumberStops) {
  struct Case {
    std::vector<std::string> steps;
    std::string message;
  } cases[] = {
      {{"prt", "3"}, "TLC_PRT: Zle cislo tlacitka"},
      {{"psh", "3"}, "TLC_PSH: Zle cislo tlacitka"},
      {{"prt", "0"}, "TLC_PRT: Zle cislo tlacitka"},
      {{"psh", "21"}, "TLC_PSH: Zle cislo tlacitka"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> steps = Define(2, 10, 5, 0);  // another number is defined
    steps.insert(steps.end(), c.steps.begin(), c.steps.end());
    const kit_test::ProbeRun run = kit_test::RunKitStop(steps);
    EXPECT_TRUE(kit_test::StoppedWith(run, c.message, 0x07, Break::kLine))
        << c.steps[0] << " " << c.steps[1];
  }
  const kit_test::ProbeRun drawn =
      kit_test::RunKitStop({"def", "2", "10", "5", "2", "0", "15", "14", "1", "0", "Abcde", "F",
                            "ghijk", "prt", "2", "psh", "2"});
  EXPECT_EQ(drawn.exit_code, 0);
  EXPECT_EQ(drawn.Char(11, 5), 'A');
}

}  // namespace
