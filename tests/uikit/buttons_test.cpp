// Buttons: the released and pressed drawings cell by cell, how they cover each other, the hit
// area, and the stops on wrong definitions and undefined numbers.
#include "uikit/buttons.h"

#include <gtest/gtest.h>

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

void DefineTallButton(uint16_t number) {
  TLC_DEF(number, 50, 11, kFace, kShadow, kText, kHot, kSurround, 1, kPrefix, kHotKey, kSuffix);
}

// The button's colours in a picture: the face with its text (F) and hot key (H), the shadow on
// the surround (s) and on the face (S), the text colour on the surround (u), the foreground found
// on entry on the surround (k), and the screen of dots around it (.).
const kit_test::Legend kButtonColours = {
    {'.', 0x07}, {'F', 0x2F}, {'H', 0x2E}, {'s', 0x10}, {'S', 0x20}, {'u', 0x1F}, {'k', 0x1C}};
constexpr kit_test::Region kAroundButton = {49, 9, 64, 14};

TEST(Buttons, ReleasedDrawingCellByCell) {
  TestMachine m;
  kit_test::FillScreen('.', 0x07);
  DefineTallButton(3);
  TLC_PRT(3);
  EXPECT_EQ(kit_test::Picture(m, kAroundButton, kButtonColours),
            "................\n"
            ".             ▄.\n"
            ".PreHotkeysuff█.\n"
            ".             █.\n"
            "..▀▀▀▀▀▀▀▀▀▀▀▀▀.\n"
            "................\n"
            "\n"
            "................\n"
            ".FFFFFFFFFFFFFs.\n"
            ".FFFHFFFFFFFFFS.\n"
            ".FFFFFFFFFFFFFS.\n"
            "..sssssssssssss.\n"
            "................\n");
}

// Pressed, the face moves one column right over the right shadow, and the surround takes its
// left column and the bottom shadow's row.
TEST(Buttons, PressedDrawingCellByCell) {
  TestMachine m;
  kit_test::FillScreen('.', 0x07);
  DefineTallButton(3);
  pc::SetTextAttr(0x0C);
  TLC_PSH(3);
  EXPECT_EQ(kit_test::Picture(m, kAroundButton, kButtonColours),
            "................\n"
            ".              .\n"
            ". PreHotkeysuff.\n"
            ".              .\n"
            "..             .\n"
            "................\n"
            "\n"
            "................\n"
            ".uFFFFFFFFFFFFF.\n"
            ".kFFFHFFFFFFFFF.\n"
            ".uFFFFFFFFFFFFF.\n"
            "..uuuuuuuuuuuuu.\n"
            "................\n");
}

TEST(Buttons, BothDrawingsWriteExactlyTheSameCells) {
  struct Case {
    int half_height;
    const char* hot_key;
    std::string cells;
  } cases[] = {
      {1, "H",
       ".................\n"
       ".................\n"
       ".................\n"
       ".##############..\n"
       ".##############..\n"
       ".##############..\n"
       "..#############..\n"
       ".................\n"
       ".................\n"},
      {0, "H",
       ".................\n"
       ".................\n"
       ".................\n"
       ".................\n"
       ".##############..\n"
       "..#############..\n"
       ".................\n"
       ".................\n"
       ".................\n"},
      {2, "",
       ".................\n"
       ".................\n"
       ".#############...\n"
       ".#############...\n"
       ".#############...\n"
       ".#############...\n"
       ".#############...\n"
       "..############...\n"
       ".................\n"},
  };
  for (const Case& c : cases) {
    for (auto draw : {TLC_PRT, TLC_PSH}) {
      TestMachine m;
      kit_test::FillScreen('.', 0x07);
      TLC_DEF(7, 50, 11, kFace, kShadow, kText, kHot, kSurround, c.half_height, kPrefix, c.hot_key,
              kSuffix);
      const std::string before = kit_test::ScreenBytes(m);
      draw(7);
      const kit_test::Region around = {49, 7, 65, 15};
      EXPECT_EQ(kit_test::ChangesPicture(before, kit_test::ScreenBytes(m), around), c.cells)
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
  kit_test::FillScreen('.', 0x07);
  TLC_DEF(2, 34, 21, 3, 0, 0, 4, 7, 0, "Sav", "e", " a font");
  TLC_PRT(2);
  const kit_test::Legend colours = {{'.', 0x07}, {'F', 0x30}, {'H', 0x34}, {'s', 0x70}};
  EXPECT_EQ(kit_test::Picture(m, {33, 19, 46, 23}, colours),
            "..............\n"
            "..............\n"
            ".Save a font▄.\n"
            "..▀▀▀▀▀▀▀▀▀▀▀.\n"
            "..............\n"
            "\n"
            "..............\n"
            "..............\n"
            ".FFFHFFFFFFFs.\n"
            "..sssssssssss.\n"
            "..............\n");
}

// The legend has no letter for the hot colour (1Ch): a cell in it would show as '?'.
TEST(Buttons, EmptyHotKeyWritesNothingInTheHotColour) {
  TestMachine m;
  kit_test::FillScreen('.', 0x07);
  TLC_DEF(4, 10, 5, 1, 0, 15, 12, 0, 0, "Load", "", "er");
  TLC_PRT(4);
  EXPECT_EQ(kit_test::Picture(m, {9, 4, 17, 7}, {{'.', 0x07}, {'F', 0x1F}, {'s', 0x00}}),
            ".........\n"
            ".Loader▄.\n"
            "..▀▀▀▀▀▀.\n"
            ".........\n"
            "\n"
            ".........\n"
            ".FFFFFFs.\n"
            "..ssssss.\n"
            ".........\n");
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
