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

// A frame from column 31 to 47 and row 5 to 9 on a screen of dots, in yellow on blue (1Eh)
// without a fill: the region around it shows that nothing beyond its edge is drawn and its
// interior is kept.
constexpr kit_test::Region kAroundFrame = {30, 4, 48, 10};
const std::string kFrameColours =
    "...................\n"
    ".fffffffffffffffff.\n"
    ".f...............f.\n"
    ".f...............f.\n"
    ".f...............f.\n"
    ".fffffffffffffffff.\n"
    "...................\n";

TEST(Frames, StylesByExactNameOrOneCharacter) {
  const std::string single =
      "...................\n"
      ".┌───────────────┐.\n"
      ".│...............│.\n"
      ".│...............│.\n"
      ".│...............│.\n"
      ".└───────────────┘.\n"
      "...................\n";
  const std::string doubled =
      "...................\n"
      ".╔═══════════════╗.\n"
      ".║...............║.\n"
      ".║...............║.\n"
      ".║...............║.\n"
      ".╚═══════════════╝.\n"
      "...................\n";
  const std::string blank =
      "...................\n"
      ".                 .\n"
      ". ............... .\n"
      ". ............... .\n"
      ". ............... .\n"
      ".                 .\n"
      "...................\n";
  const std::string star =
      "...................\n"
      ".*****************.\n"
      ".*...............*.\n"
      ".*...............*.\n"
      ".*...............*.\n"
      ".*****************.\n"
      "...................\n";
  const std::pair<std::string, std::string> cases[] = {
      {"single", single}, {"SINGLE", single}, {"double", doubled}, {"DOUBLE", doubled},
      {"none", blank},    {"NONE", blank},    {"*", star},
  };
  for (const auto& [style, characters] : cases) {
    TestMachine m;
    kit_test::FillScreen('.', 0x07);
    BOX_PRT(5, 9, 31, 47, 14, 1, kNoFill, style);
    EXPECT_EQ(kit_test::Picture(m, kAroundFrame, {{'.', 0x07}, {'f', 0x1E}}),
              characters + "\n" + kFrameColours)
        << style;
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
  EXPECT_EQ(kit_test::Picture(m, {9, 2, 12, 5}, {{'.', 0x07}, {'f', 0x0F}}),
            "....\n"
            ".╔╗.\n"
            ".╚╝.\n"
            "....\n"
            "\n"
            "....\n"
            ".ff.\n"
            ".ff.\n"
            "....\n");
}

TEST(Frames, FillPaintsTheInteriorWithFullBlocksInTheFillColour) {
  TestMachine m;
  kit_test::FillScreen('.', 0x07);
  BOX_PRT(2, 6, 5, 12, 15, 1, 7, "single");
  EXPECT_EQ(kit_test::Picture(m, {4, 1, 13, 7}, {{'.', 0x07}, {'f', 0x1F}, {'i', 0x17}}),
            "..........\n"
            ".┌──────┐.\n"
            ".│██████│.\n"
            ".│██████│.\n"
            ".│██████│.\n"
            ".└──────┘.\n"
            "..........\n"
            "\n"
            "..........\n"
            ".ffffffff.\n"
            ".fiiiiiif.\n"
            ".fiiiiiif.\n"
            ".fiiiiiif.\n"
            ".ffffffff.\n"
            "..........\n");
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
  const kit_test::Legend legend = {{'.', 0x07}, {'l', 0x0F}, {'n', 0x67}};
  EXPECT_EQ(kit_test::Picture(m, {19, 12, 61, 12}, legend),
            ".═════...............─.....................\n"
            "\n"
            ".lllll...............l.....................\n");
  EXPECT_EQ(kit_test::Picture(m, {8, 4, 10, 8}, legend),
            "...\n"
            ".║.\n"
            ".║.\n"
            ".║.\n"
            "...\n"
            "\n"
            "...\n"
            ".l.\n"
            ".l.\n"
            ".l.\n"
            "...\n");
  EXPECT_EQ(kit_test::Picture(m, {1, 13, 3, 17}, legend),
            "...\n"
            ". .\n"
            ". .\n"
            ". .\n"
            "...\n"
            "\n"
            "...\n"
            ".n.\n"
            ".n.\n"
            ".n.\n"
            "...\n");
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
