// The console's rules: window, attribute, wrap, scroll, control codes, clearing and inserting.
#include <gtest/gtest.h>

#include "platform/fronts/script_front.h"
#include "platform/pc.h"
#include "tests/support/test_support.h"

namespace {

using test_support::TestMachine;

TEST(Console, AttributeRules) {
  TestMachine m;
  struct Case {
    uint8_t start, foreground, background, expected;
  } cases[] = {
      {0x07, 14, 4, 0x4E},   // plain colours
      {0x07, 16 + 4, 1, 0x94},  // a foreground above 15: low four bits and the blink bit
      {0x07, 31, 0, 0x8F},
      {0x87, 7, 0, 0x07},    // a foreground up to 15 clears the blink bit
      {0x07, 7, 9, 0x17},    // a background keeps only its low three bits
      {0x07, 7, 15, 0x77},
  };
  for (const Case& c : cases) {
    pc::SetTextAttr(c.start);
    pc::TextColor(c.foreground);
    pc::TextBackground(c.background);
    EXPECT_EQ(pc::TextAttr(), c.expected) << int(c.foreground) << " on " << int(c.background);
  }
}

TEST(Console, WritesWrapAndScrollOnlyPastTheBottomRightCell) {
  TestMachine m;
  pc::GotoXY(1, 1);
  pc::Write("top");
  pc::GotoXY(79, 24);
  pc::Write("ab");  // fills the row's end; the cursor wraps to row 25
  EXPECT_EQ(m.Char(80, 24), 'b');
  EXPECT_EQ(pc::WhereX(), 1);
  EXPECT_EQ(pc::WhereY(), 25);
  EXPECT_EQ(m.Char(1, 1), 't');  // nothing scrolled yet
  pc::GotoXY(80, 25);
  pc::Write("z");  // the bottom-right cell: the screen scrolls up one row
  EXPECT_EQ(m.Char(1, 1), ' ');
  EXPECT_EQ(m.Char(80, 24), 'z');
  EXPECT_EQ(m.Char(80, 23), 'b');
  EXPECT_EQ(m.Char(80, 25), ' ');
  EXPECT_EQ(pc::WhereX(), 1);
  EXPECT_EQ(pc::WhereY(), 25);
}

TEST(Console, ControlCodes) {
  TestMachine m;
  pc::GotoXY(5, 3);
  pc::Write("ab\bc");  // backspace moves back without erasing
  EXPECT_EQ(m.Char(6, 3), 'c');
  pc::Write("\r");
  EXPECT_EQ(pc::WhereX(), 1);
  EXPECT_EQ(pc::WhereY(), 3);
  pc::GotoXY(7, 3);
  pc::Write("\n");  // line feed keeps the column
  EXPECT_EQ(pc::WhereX(), 7);
  EXPECT_EQ(pc::WhereY(), 4);
  pc::Write("\a");  // the bell writes nothing and does not move
  EXPECT_EQ(pc::WhereX(), 7);
  EXPECT_EQ(m.Char(7, 4), ' ');
  pc::GotoXY(1, 9);
  pc::Write("\b");  // backspace at the left edge stays
  EXPECT_EQ(pc::WhereX(), 1);
  pc::GotoXY(3, 25);
  pc::Write("\n");  // a line feed on the last row scrolls
  EXPECT_EQ(pc::WhereY(), 25);
  EXPECT_EQ(m.Char(6, 2), 'c');
}

TEST(Console, MovesOutsideTheWindowAreIgnored) {
  TestMachine m;
  pc::GotoXY(10, 10);
  for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}}) {
    pc::GotoXY(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
    EXPECT_EQ(pc::WhereX(), 10);
    EXPECT_EQ(pc::WhereY(), 10);
  }
  pc::Window(11, 6, 20, 8);
  EXPECT_EQ(pc::WhereX(), 1);  // relative to the new window
  pc::GotoXY(11, 1);
  EXPECT_EQ(pc::WhereX(), 1);
  pc::Write("0123456789XY");  // wraps inside the window
  EXPECT_EQ(m.Char(20, 6), '9');
  EXPECT_EQ(m.Char(11, 7), 'X');
}

TEST(Console, ClearScreenClearToEndOfLineAndInsertLine) {
  TestMachine m;
  pc::TextColor(14);
  pc::TextBackground(1);
  pc::ClrScr();
  EXPECT_EQ(m.Attr(80, 25), 0x1E);
  EXPECT_EQ(pc::WhereX(), 1);
  EXPECT_EQ(pc::WhereY(), 1);
  for (int row = 1; row <= 25; ++row) {
    pc::GotoXY(1, static_cast<uint8_t>(row));
    pc::WriteChar(static_cast<uint8_t>('A' + row - 1));
  }
  pc::TextColor(7);
  pc::TextBackground(0);
  pc::GotoXY(1, 24);
  pc::InsLine();  // rows 24 and 25 move down, the old row 25 is dropped
  EXPECT_EQ(m.Char(1, 24), ' ');
  EXPECT_EQ(m.Attr(1, 24), 0x07);
  EXPECT_EQ(m.Char(1, 25), 'X');
  EXPECT_EQ(m.Char(1, 23), 'W');
  pc::GotoXY(1, 3);
  pc::Write("abcdef");
  pc::GotoXY(3, 3);
  pc::ClrEol();
  EXPECT_EQ(m.Char(2, 3), 'b');
  EXPECT_EQ(m.Char(3, 3), ' ');
  EXPECT_EQ(m.Char(80, 3), ' ');
  EXPECT_EQ(pc::WhereX(), 3);
}

TEST(Console, TakesOverTheScreenAndItsNormalAttribute) {
  test_support::TempDir dir;
  std::string adapter = dir.File("adapter");
  {
    platform::Adapter a(adapter, platform::Adapter::Access::kShared);
    a.video()[2 * (4 * 80 + 9) + 1] = 0x9E;  // blinking yellow on blue under (10, 5)
    a.SetCursor(9, 4);
  }
  test_support::WriteFile(dir.File("script"), "");
  platform::MachineSetup setup;
  setup.adapter_path = adapter;
  platform::Machine machine(setup, [&](platform::Machine& m) {
    return std::make_unique<platform::ScriptFront>(m, dir.File("script"));
  });
  platform::ScopedMachine running(machine);
  EXPECT_EQ(pc::WhereX(), 10);
  EXPECT_EQ(pc::WhereY(), 5);
  EXPECT_EQ(pc::NormalAttr(), 0x1E);
  EXPECT_EQ(pc::TextAttr(), 0x1E);
  pc::Window(5, 5, 10, 10);
  pc::SetTextAttr(0x4F);
  pc::TextMode();  // mode 3: the window and the attribute come back
  EXPECT_EQ(pc::TextAttr(), 0x1E);
  pc::GotoXY(80, 25);
  EXPECT_EQ(pc::WhereX(), 80);
}

TEST(Console, LineOutputAndNumbers) {
  TestMachine m;
  pc::GotoXY(1, 2);
  pc::WriteNumber(42, 5);
  EXPECT_EQ(m.Char(4, 2), '4');
  EXPECT_EQ(m.Char(5, 2), '2');
  pc::WriteNumber(123456, 2);  // a wider number takes the room it needs
  EXPECT_EQ(m.Char(11, 2), '6');
  pc::WriteLn(" Font Name: X");
  EXPECT_EQ(pc::WhereX(), 1);
  EXPECT_EQ(pc::WhereY(), 3);
  EXPECT_EQ(m.Char(12, 2), ' ');
  EXPECT_EQ(m.Char(13, 2), 'F');
}

}  // namespace
