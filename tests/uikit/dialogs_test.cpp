// Dialog windows: the shadow and its end cells, the title's place, and the choice bar's keys.
#include "uikit/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc.h"
#include "tests/support/test_support.h"
#include "tests/uikit/kit_test.h"

namespace {

using test_support::TestMachine;

constexpr uint8_t kMarkAttr = 0x1E;

// Top 5, bottom 13, left 20, right 60, as the save dialog draws it.
void SaveDialogWindow() { WIN_PRT(5, 13, 20, 60, 15, 2, 2, "double"); }

TEST(DialogWindow, ShadowFallsBelowAndRightOfTheFrame) {
  TestMachine m;
  kit_test::FillScreen('A', kMarkAttr);
  pc::SetTextAttr(0x4E);
  const std::string before = kit_test::ScreenBytes(m);
  SaveDialogWindow();
  // The frame (f) filled (i) on a screen of A (m); the shadow gives its cells light grey (.),
  // and its three end cells dark grey on black (e), blanked.
  const kit_test::Region around = {19, 4, 63, 15};
  EXPECT_EQ(kit_test::ChangedOutside(before, kit_test::ScreenBytes(m), around),
            (std::vector<std::pair<int, int>>{}));
  const kit_test::Legend colours = {
      {'m', kMarkAttr}, {'.', 0x07}, {'e', 0x08}, {'f', 0x2F}, {'i', 0x22}};
  EXPECT_EQ(kit_test::Picture(m, around, colours),
            "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n"
            "A╔═══════════════════════════════════════╗AAA\n"
            "A║███████████████████████████████████████║AAA\n"
            "A║███████████████████████████████████████║AAA\n"
            "A║███████████████████████████████████████║AAA\n"
            "A║███████████████████████████████████████║AAA\n"
            "A║███████████████████████████████████████║AAA\n"
            "A║███████████████████████████████████████║AAA\n"
            "A║███████████████████████████████████████║AAA\n"
            "A╚═══════════════════════════════════════╝  A\n"
            "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA A\n"
            "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n"
            "\n"
            "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm\n"
            "mfffffffffffffffffffffffffffffffffffffffffmmm\n"
            "mfiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiif..m\n"
            "mfiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiif..m\n"
            "mfiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiif..m\n"
            "mfiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiif..m\n"
            "mfiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiif..m\n"
            "mfiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiif..m\n"
            "mfiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiif..m\n"
            "mfffffffffffffffffffffffffffffffffffffffffeem\n"
            "mmm........................................em\n"
            "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm\n");
  EXPECT_EQ(pc::TextAttr(), 0x4E);
  EXPECT_EQ(pc::WhereX(), 63);
  EXPECT_EQ(pc::WhereY(), 13);
}

TEST(DialogWindow, EndCellsKeepOnlyControlCodesGreekAndMathSignsAnd254And255) {
  const int blanked[] = {32, 'A', 'z', 127, 128, 176, 219, 223, 237, 253};
  const int kept[] = {0, 1, 7, 8, 10, 13, 27, 31, 224, 230, 236, 238, 250, 252, 254, 255};
  std::vector<std::pair<int, bool>> cases;
  for (int code : blanked) cases.emplace_back(code, false);
  for (int code : kept) cases.emplace_back(code, true);
  for (auto [code, stays] : cases) {
    TestMachine m;
    for (auto [column, row] : {std::pair{62, 14}, {61, 13}, {62, 13}}) {
      pc::GotoXY(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
      pc::WriteCharAttr(static_cast<uint8_t>(code), kMarkAttr, 1);
    }
    SaveDialogWindow();
    for (auto [column, row] : {std::pair{62, 14}, {61, 13}, {62, 13}}) {
      EXPECT_EQ(m.Char(column, row), stays ? code : ' ') << code << " at " << column << "," << row;
      EXPECT_EQ(m.Attr(column, row), 0x08) << code << " at " << column << "," << row;
    }
    EXPECT_EQ(pc::WhereX(), 63) << code;
    EXPECT_EQ(pc::WhereY(), 13) << code;
  }
}

TEST(DialogWindow, ShadeCellKeepsItsCharacterAndTheTextColours) {
  TestMachine m;
  pc::GotoXY(5, 5);
  pc::WriteCharAttr('Q', 0x4F, 1);
  pc::SetTextAttr(0x2A);
  SHD_CEL(5, 5);
  EXPECT_EQ(m.Char(5, 5), 'Q');
  EXPECT_EQ(m.Attr(5, 5), 0x07);
  EXPECT_EQ(pc::TextAttr(), 0x2A);
}

// The title (t) in the frame's top row (f), the shadow (.) beside it, on a screen of dots (m).
TEST(DialogWindow, TitleIsCentredOnTheTopRow) {
  struct Case {
    int left, right;
    std::string title;
    int first_column;
    std::string picture;
  } cases[] = {
      {20, 60, " Save font ", 35,
       "............................................\n"
       ".┌────────────── Save font ──────────────┐..\n"
       ".│.......................................│..\n"
       ".│.......................................│..\n"
       "\n"
       "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm\n"
       "mffffffffffffffftttttttttttfffffffffffffffmm\n"
       "mfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmf..\n"
       "mfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmf..\n"},
      {30, 50, " About to Quit ", 33,
       "........................\n"
       ".┌── About to Quit ──┐..\n"
       ".│...................│..\n"
       ".│...................│..\n"
       "\n"
       "mmmmmmmmmmmmmmmmmmmmmmmm\n"
       "mffftttttttttttttttfffmm\n"
       "mfmmmmmmmmmmmmmmmmmmmf..\n"
       "mfmmmmmmmmmmmmmmmmmmmf..\n"},
      {4, 22, " Load font ", 8,
       "......................\n"
       ".┌─── Load font ───┐..\n"
       ".│.................│..\n"
       ".│.................│..\n"
       "\n"
       "mmmmmmmmmmmmmmmmmmmmmm\n"
       "mfffftttttttttttffffmm\n"
       "mfmmmmmmmmmmmmmmmmmf..\n"
       "mfmmmmmmmmmmmmmmmmmf..\n"},
  };
  for (const Case& c : cases) {
    TestMachine m;
    kit_test::FillScreen('.', kMarkAttr);
    pc::SetTextAttr(0x3B);
    WIN_TTL(5, 12, static_cast<uint16_t>(c.left), static_cast<uint16_t>(c.right), 15, 1, 200,
            "single", 14, 4, c.title);
    EXPECT_EQ(kit_test::Picture(m, {c.left - 1, 4, c.right + 2, 7},
                                {{'m', kMarkAttr}, {'.', 0x07}, {'f', 0x1F}, {'t', 0x4E}}),
              c.picture);
    EXPECT_EQ(pc::WhereX(), c.first_column + static_cast<int>(c.title.size())) << c.title;
    EXPECT_EQ(pc::WhereY(), 5) << c.title;
    EXPECT_EQ(pc::TextAttr(), 0x3B) << c.title;
  }
}

TEST(DialogWindow, BadFrameStopsBeforeAnyShadow) {
  const kit_test::ProbeRun run =
      kit_test::RunKitStop({"win", "5", "13", "20", "60", "15", "2", "200", "Double"});
  EXPECT_TRUE(kit_test::StoppedWith(run, "Aky ma to byt ten okraj?", 0x07, kit_test::Break::kNone));
  EXPECT_EQ(run.Attr(61, 6), 0x07);
  EXPECT_EQ(run.Attr(62, 13), 0x07);
  EXPECT_EQ(run.Char(20, 5), ' ');
}

// The save dialog's bar at (30, 10): highlight white on light grey, normal black on cyan, gap 1.
struct BarRun {
  uint8_t result;
  std::vector<uint8_t> label_attrs;  // the first cell of each drawn label
};

BarRun RunBar(const std::string& keys, const std::vector<std::string>& labels) {
  TestMachine m(keys);
  pc::GotoXY(30, 10);
  const uint8_t result =
      CHO_BAR(15, 7, 0, 3, 1, labels[0], labels[1], labels[2], labels[3], labels[4], labels[5]);
  EXPECT_EQ(pc::WhereX(), 30);
  EXPECT_EQ(pc::WhereY(), 10);
  BarRun run{result, {}};
  int column = 30;
  for (const std::string& label : labels) {
    if (!label.empty()) run.label_attrs.push_back(m.Attr(column, 10));
    column += static_cast<int>(label.size()) + 1;
  }
  return run;
}

TEST(ChoiceBar, KeysMoveTheHighlightAmongTheLabelsInUse) {
  const std::vector<std::string> yes_no = {" Yes ", " No ", "", "", "", ""};
  const std::vector<std::string> three = {" A ", " B ", " C ", "", "", ""};
  constexpr uint8_t kOn = 0x7F, kOff = 0x30;
  struct Case {
    std::string keys;
    std::vector<std::string> labels;
    uint8_t result;
    std::vector<uint8_t> attrs;
  } cases[] = {
      {"key Enter\n", yes_no, 1, {kOn, kOff}},
      {"key Right\nkey Enter\n", yes_no, 2, {kOff, kOn}},
      {"key Left\nkey Enter\n", yes_no, 2, {kOff, kOn}},          // label 1 wraps to the last
      {"key Right\nkey Right\nkey Enter\n", yes_no, 1, {kOn, kOff}},  // the last wraps to 1
      {"key Space\nkey Space\nkey Space\nkey Enter\n", three, 1, {kOn, kOff, kOff}},
      {"key Left\nkey Left\nkey Enter\n", three, 2, {kOff, kOn, kOff}},
      {"key Right\nkey Esc\n", yes_no, 255, {kOff, kOn}},
      {"key Esc\n", yes_no, 255, {kOn, kOff}},
      {"key Up\nkey Down\nkey Tab\ntype yn\nkey Home\nkey Enter\n", three, 1, {kOn, kOff, kOff}},
      // Alt+] and Alt+D give the second codes of Esc and Space: nothing.
      {"key A-]\nkey A-d\nkey Enter\n", three, 1, {kOn, kOff, kOff}},
  };
  for (const Case& c : cases) {
    const BarRun run = RunBar(c.keys, c.labels);
    EXPECT_EQ(run.result, c.result) << c.keys;
    EXPECT_EQ(run.label_attrs, c.attrs) << c.keys;
  }
}

TEST(ChoiceBar, DrawsAllSixLabelsButCountsOnlyUpToTheFirstEmpty) {
  TestMachine m("key Right\nkey Space\nkey Enter\n");
  pc::GotoXY(10, 20);
  const uint8_t result = CHO_BAR(15, 4, 14, 1, 3, "One", "", "Three", "", "", "Six");
  EXPECT_EQ(result, 1);
  // An empty label writes nothing, but its gap still moves on: the first label highlighted (h),
  // the others normal (n), the gaps left as they were (.).
  EXPECT_EQ(kit_test::Picture(m, {9, 20, 37, 20}, {{'h', 0x4F}, {'n', 0x1E}, {'.', 0x07}}),
            " One      Three         Six  \n"
            "\n"
            ".hhh......nnnnn.........nnn..\n");
  // The colours stay as set for label 6.
  EXPECT_EQ(pc::TextAttr(), 0x1E);
}

TEST(ChoiceBar, WithoutLabelsOnlyEscOrEnterEndIt) {
  EXPECT_EQ(RunBar("key Right\nkey Enter\n", {"", "", "", "", "", ""}).result, 0);
  EXPECT_EQ(RunBar("key Space\nkey Esc\n", {"", "", "", "", "", ""}).result, 255);
  EXPECT_EQ(RunBar("key A-]\nkey Enter\n", {"", "", "", "", "", ""}).result, 0);
}

}  // namespace
