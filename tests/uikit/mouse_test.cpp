// The mouse in cells over the driver: conversions, moves that keep the other coordinate, and
// the button code.
#include "uikit/mouse.h"

#include <gtest/gtest.h>

#include "platform/pc.h"
#include "tests/support/test_support.h"
#include "tests/uikit/kit_test.h"

namespace {

using test_support::TestMachine;

// A query that finds nothing new is an idle poll; a script that is done ends the run on it,
// so the machine gets time to spend.
const char kIdleScript[] = "wait 100000\n";

// The driver's own answer to function 3, outside the kit's exchange record.
std::pair<int, int> DriverPosition() {
  platform::MouseRegisters regs;
  regs.ax = 3;
  pc::MouseCall(regs);
  return {regs.cx, regs.dx};
}

TEST(Mouse, PositionsReadAsTheCellTheyFallIn) {
  TestMachine m(kIdleScript);
  struct Case {
    int x, y, column, row;
  } cases[] = {{0, 0, 1, 1}, {7, 7, 1, 1}, {8, 8, 2, 2}, {639, 199, 80, 25}, {80, 96, 11, 13}};
  for (const Case& c : cases) {
    m.machine().mouse().HostMoved(c.x, c.y);
    EXPECT_EQ(MOU_COL(), c.column) << c.x;
    EXPECT_EQ(MOU_ROW(), c.row) << c.y;
  }
}

TEST(Mouse, SetSendsTheFirstUnitOfTheCell) {
  TestMachine m(kIdleScript);
  MOU_SET(1, 1);
  EXPECT_EQ(DriverPosition(), std::make_pair(0, 0));
  MOU_SET(80, 25);
  EXPECT_EQ(DriverPosition(), std::make_pair(632, 192));
  MOU_SET(11, 13);
  EXPECT_EQ(MOU_COL(), 11);
  EXPECT_EQ(MOU_ROW(), 13);
}

TEST(Mouse, OneCoordinateMovesKeepTheOtherAsLastExchanged) {
  TestMachine m(kIdleScript);
  m.machine().mouse().HostMoved(80, 96);
  MOU_COL();
  MOU_SCL(1);
  EXPECT_EQ(DriverPosition(), std::make_pair(0, 96));
  MOU_SCL(11);
  EXPECT_EQ(DriverPosition(), std::make_pair(80, 96));
  m.machine().mouse().HostMoved(200, 40);
  MOU_ROW();
  MOU_SRW(1);
  EXPECT_EQ(DriverPosition(), std::make_pair(200, 0));
}

TEST(Mouse, MoveBeforeAnyQuerySendsTheStartValues) {
  const kit_test::ProbeRun run = kit_test::RunKitProbe({"mouse_scl", "5"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "32 0\n");
}

TEST(Mouse, ButtonCodeRightBeatsMiddleBeatsLeft) {
  TestMachine m(kIdleScript);
  // Bits: 1 left, 2 right, 4 middle.
  const int expected[8] = {0, 1, 3, 3, 2, 2, 3, 3};
  for (uint8_t bits = 0; bits < 8; ++bits) {
    m.machine().mouse().HostButtons(bits);
    EXPECT_EQ(MOU_BTN(), expected[bits]) << int(bits);
  }
}

TEST(Mouse, ShowMakesThePointerVisible) {
  TestMachine m(kIdleScript);
  EXPECT_FALSE(m.machine().mouse().visible());
  MOU_SHW();
  EXPECT_TRUE(m.machine().mouse().visible());
}

}  // namespace
