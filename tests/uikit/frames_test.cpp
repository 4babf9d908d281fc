// Frames and lines: the styles, the fill, what is kept, and the stops on wrong arguments.
#include "uikit/frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc.h"
#include "tests/support/test_support.h"
#include "tests/uikit/kit_test.h"

namespace {

using kit_test::Break;
using test_support::TestMachine;

struct Chars {
  uint8_t vertical, horizontal, top_left, top_right, bottom_left, bottom_right;
};

// Columns 31 to 47: an edge of 15 characters between the corners.
void ExpectFrame(TestMachine& m, const Chars& c, const std::string& style) {
  const uint8_t attr = 0x1E;
  EXPECT_EQ(m.Char(31, 5), c.top_left) << style;
  EXPECT_EQ(m.Char(47, 5), c.top_right) << style;
  EXPECT_EQ(m.Char(31, 9), c.bottom_left) << style;
  EXPECT_EQ(m.Char(47, 9), c.bottom_right) << style;
  for (int column = 32; column <= 46; ++column) {
    EXPECT_EQ(m.Char(column, 5), c.horizontal) << style << " " << column;
    EXPECT_EQ(m.Char(column, 9), c.horizontal) << style << " " << column;
    EXPECT_EQ(m.Attr(column, 9), attr) << style;
  }
  for (int row = 6; row <= 8; ++row) {
    EXPECT_EQ(m.Char(31, row), c.vertical) << style << " " << row;
    EXPECT_EQ(m.Char(47, row), c.vertical) << style << " " << row;
    EXPECT_EQ(m.Attr(47, row), attr) << style;
    EXPECT_EQ(m.Char(39, row), '.') << style;  // no fill: the interior stays
  }
  for (auto [column, row] : {std::pair{30, 5}, {48, 5}, {31, 4}, {47, 10}}) {
    EXPECT_EQ(m.Char(column, row), '.') << style << " outside " << column << "," << row;
  }
}

TEST(Frames, StylesByExactNameOrOneCharacter) {
  const Chars single{179, 196, 218, 191, 192, 217};
  const Chars doubled{186, 205, 201, 187, 200, 188};
  const Chars blank{32, 32, 32, 32, 32, 32};
  const Chars star{'*', '*', '*', '*', '*', '*'};
  const std::pair<std::string, Chars> cases[] = {
      {"single", single}, {"SINGLE", single}, {"double", doubled}, {"DOUBLE", doubled},
      {"none", blank},    {"NONE", blank},    {"*", star},
  };
  for (const auto& [style, chars] : cases) {
    TestMachine m;
    kit_test::FillScreen('.', 0x07);
    BOX_PRT(5, 9, 31, 47, 14, 1, kNoFill, style);
    ExpectFrame(m, chars, style);
  }
}

TEST(Frames, SmallestFrameIsFourCorners) {
  TestMachine m;
  kit_test::FillScreen('.', 0x07);
  const std::string before = kit_test::ScreenBytes(m);
  BOX_PRT(3, 4, 10, 11, 15, 0, 7, "double");
  const auto changed = kit_test::ChangedCells(before, kit_test::ScreenBytes(m));
  const std::vector<std::pair<int, int>> corners = {{10, 3}, {11, 3}, {10, 4}, {11, 4}};
  EXPECT_EQ(changed, corners);
  EXPECT_EQ(m.Char(10, 3), 201);
  EXPECT_EQ(m.Char(11, 4), 188);
}

TEST(Frames, FillPaintsTheInteriorWithFullBlocksInTheFillColour) {
  TestMachine m;
  kit_test::FillScreen('.', 0x07);
  BOX_PRT(2, 6, 5, 12, 15, 1, 7, "single");
  for (int row = 3; row <= 5; ++row) {
    for (int column = 6; column <= 11; ++column) {
      EXPECT_EQ(m.Char(column, row), 219) << column << "," << row;
      EXPECT_EQ(m.Attr(column, row), 0x17) << column << "," << row;
    }
  }
  EXPECT_EQ(m.Char(12, 4), 179);
  EXPECT_EQ(m.Attr(12, 4), 0x1F);
}

TEST(Frames, EveryDrawingKeepsTheCallersCursorAndAttribute) {
  TestMachine m;
  const std::vector<std::pair<const char*, void (*)()>> drawings = {
      {"box", [] { BOX_PRT(4, 10, 20, 40, 14, 4, 2, "double"); }},
      {"vertical", [] { VLN_PRT(2, 20, 70, 10, 2, "single"); }},
      {"horizontal", [] { HLN_PRT(3, 77, 22, 11, 3, "#"); }},
  };
  for (const auto& [name, draw] : drawings) {
    pc::GotoXY(13, 17);
    pc::SetTextAttr(0x5B);
    draw();
    EXPECT_EQ(pc::WhereX(), 13) << name;
    EXPECT_EQ(pc::WhereY(), 17) << name;
    EXPECT_EQ(pc::TextAttr(), 0x5B) << name;
  }
  EXPECT_EQ(m.Char(70, 2), 179);
  EXPECT_EQ(m.Char(70, 20), 179);
  EXPECT_EQ(m.Attr(70, 11), 0x2A);
  EXPECT_EQ(m.Char(3, 22), '#');
  EXPECT_EQ(m.Char(77, 22), '#');
  EXPECT_EQ(m.Attr(40, 22), 0x3B);
}

TEST(Frames, LinesUseTheirOwnCharacterAndNoneBlanks) {
  TestMachine m;
  kit_test::FillScreen('.', 0x07);
  VLN_PRT(5, 7, 9, 15, 0, "DOUBLE");
  HLN_PRT(20, 24, 12, 15, 0, "double");
  HLN_PRT(40, 40, 12, 15, 0, "single");  // one cell
  HLN_PRT(60, 50, 12, 15, 0, "single");  // reversed: nothing
  VLN_PRT(14, 16, 2, 7, 6, "none");
  EXPECT_EQ(m.Char(9, 5), 186);
  EXPECT_EQ(m.Char(9, 7), 186);
  EXPECT_EQ(m.Char(9, 8), '.');
  EXPECT_EQ(m.Char(20, 12), 205);
  EXPECT_EQ(m.Char(24, 12), 205);
  EXPECT_EQ(m.Char(25, 12), '.');
  EXPECT_EQ(m.Char(40, 12), 196);
  EXPECT_EQ(m.Char(39, 12), '.');
  EXPECT_EQ(m.Char(41, 12), '.');
  for (int column = 50; column <= 60; ++column) EXPECT_EQ(m.Char(column, 12), '.') << column;
  EXPECT_EQ(m.Char(2, 15), ' ');
  EXPECT_EQ(m.Attr(2, 15), 0x67);
}

// Each stop: the message at the cursor in its own attribute, with or without a line break, and
// exit code 1. The probe sets yellow on red first, so the normal attribute (07h) shows.
TEST(Frames, WrongArgumentsStopWithTheirMessage) {
  const std::string kBoxStyle = "Aky ma to byt ten okraj?";
  const std::string kBoxGeometry = "Pre ramcek nie su zadane hodnoty spravne!";
  const std::string kLineStyle = "Aka ma to byt ta ciara?";
  const std::string kLineGeometry = "Zle hodnoty pre poziciu, alebo velkost ciary!";
  struct Case {
    std::vector<std::string> call;
    std::string message;
    uint8_t attribute;
    Break line_break;
  } cases[] = {
      {{"box", "5", "9", "31", "47", "14", "1", "200", "Single"}, kBoxStyle, 0x07, Break::kNone},
      {{"box", "5", "9", "31", "47", "14", "1", "200", "sINGLE"}, kBoxStyle, 0x07, Break::kNone},
      {{"box", "5", "9", "31", "47", "14", "1", "200", "double-line"},
       kBoxStyle,
       0x07,
       Break::kNone},
      // The style is tested before the geometry.
      {{"box", "9", "9", "0", "81", "14", "1", "200", "Double"}, kBoxStyle, 0x07, Break::kNone},
      {{"box", "9", "9", "31", "47", "14", "1", "200", "single"}, kBoxGeometry, 0x0F, Break::kLine},
      {{"box", "5", "9", "31", "31", "14", "1", "200", "single"}, kBoxGeometry, 0x0F, Break::kLine},
      {{"box", "5", "9", "0", "31", "14", "1", "200", "single"}, kBoxGeometry, 0x0F, Break::kLine},
      {{"box", "5", "9", "31", "81", "14", "1", "200", "single"}, kBoxGeometry, 0x0F, Break::kLine},
      {{"box", "5", "26", "31", "47", "14", "1", "200", "single"},
       kBoxGeometry,
       0x0F,
       Break::kLine},
      {{"box", "0", "9", "31", "47", "14", "1", "200", "single"}, kBoxGeometry, 0x0F, Break::kLine},
      {{"box", "9", "5", "31", "47", "14", "1", "200", "single"}, kBoxGeometry, 0x0F, Break::kLine},
      {{"vln", "5", "9", "31", "14", "1", "Single"}, kLineStyle, 0x07, Break::kNone},
      {{"hln", "5", "9", "31", "14", "1", "ab"}, kLineStyle, 0x07, Break::kNone},
      {{"vln", "0", "0", "0", "14", "1", "Double"}, kLineStyle, 0x07, Break::kNone},
      {{"vln", "9", "9", "31", "14", "1", "single"}, kLineGeometry, 0x07, Break::kNone},
      {{"vln", "5", "26", "31", "14", "1", "single"}, kLineGeometry, 0x07, Break::kNone},
      {{"vln", "5", "9", "81", "14", "1", "single"}, kLineGeometry, 0x07, Break::kNone},
      {{"hln", "0", "9", "3", "14", "1", "single"}, kLineGeometry, 0x07, Break::kNone},
      {{"hln", "5", "81", "3", "14", "1", "single"}, kLineGeometry, 0x07, Break::kNone},
      {{"hln", "5", "9", "26", "14", "1", "single"}, kLineGeometry, 0x07, Break::kNone},
      {{"hln", "5", "9", "0", "14", "1", "single"}, kLineGeometry, 0x07, Break::kNone},
  };
  for (const Case& c : cases) {
    const kit_test::ProbeRun run = kit_test::RunKitStop(c.call);
    const std::string what = c.call[0] + " " + c.call.back() + " " + c.call[1];
    EXPECT_TRUE(kit_test::StoppedWith(run, c.message, c.attribute, c.line_break)) << what;
    EXPECT_EQ(run.Char(31, 5), ' ') << what << ": nothing drawn";
  }
}

}  // namespace
