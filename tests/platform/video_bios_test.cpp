// The video BIOS services and the screen memory they act on.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/fronts/script_front.h"
#include "platform/internal/host/builtin_font.h"
#include "platform/pc.h"
#include "tests/support/test_support.h"

namespace {

using test_support::TestMachine;

TEST(VideoBios, LoadUserShapesChangesExactlyTheSixteenRowsOfOneCode) {
  TestMachine m;
  platform::Adapter& adapter = m.machine().adapter();
  std::vector<uint8_t> before(adapter.font(), adapter.font() + platform::adapter_layout::kFontBytes);
  uint8_t rows[16];
  for (int i = 0; i < 16; ++i) rows[i] = static_cast<uint8_t>(0xA0 + i);
  uint32_t generation = adapter.generation();
  pc::LoadUserShapes(16, 0, 1, 'A', rows);
  EXPECT_NE(adapter.generation(), generation);
  for (int offset = 0; offset < platform::adapter_layout::kFontBytes; ++offset) {
    bool in_a = offset >= 32 * 'A' && offset < 32 * 'A' + 16;
    uint8_t expected = in_a ? rows[offset - 32 * 'A'] : before[offset];
    ASSERT_EQ(adapter.font()[offset], expected) << "font byte " << offset;
  }
}

TEST(VideoBios, TheRomFontIsTheBuiltInOneWhateverTheAdapterHolds) {
  TestMachine m;
  uint8_t ones[16];
  std::memset(ones, 0xFF, sizeof ones);
  pc::LoadUserShapes(16, 0, 1, 'A', ones);
  const uint8_t* rom = pc::RomFont8x16();
  EXPECT_EQ(std::memcmp(rom, platform::kBuiltinFont.data(), platform::kBuiltinFontBytes), 0);
  EXPECT_NE(std::memcmp(rom + 16 * 'A', m.machine().adapter().glyph('A'), 16), 0);
}

TEST(VideoBios, ModeThreeReloadsTheFontClearsThePageAndKeepsTheSlots) {
  TestMachine m;
  platform::Adapter& adapter = m.machine().adapter();
  uint8_t ones[16];
  std::memset(ones, 0xFF, sizeof ones);
  for (int code = 0; code < 256; ++code) pc::LoadUserShapes(16, 0, 1, static_cast<uint16_t>(code), ones);
  std::memset(adapter.video(), 0x41, 16384);
  pc::SetCursorShape(0x2000);
  pc::GotoXY(30, 12);
  pc::TextMode();
  for (int code = 0; code < 256; ++code) {
    ASSERT_EQ(std::memcmp(adapter.glyph(static_cast<uint8_t>(code)), &platform::kBuiltinFont[16 * code], 16), 0)
        << "code " << code;
  }
  for (int offset = 0; offset < 4000; offset += 2) {
    ASSERT_EQ(adapter.video()[offset], ' ');
    ASSERT_EQ(adapter.video()[offset + 1], 0x07);
  }
  for (int offset = 4000; offset < 16384; ++offset) ASSERT_EQ(adapter.video()[offset], 0x41);
  EXPECT_EQ(adapter.cursor_shape(), 0x0607);
  EXPECT_EQ(adapter.cursor_column(), 0);
  EXPECT_EQ(adapter.cursor_row(), 0);
}

TEST(VideoBios, ReadAndWriteAtTheCursorLeaveItWhereItIs) {
  TestMachine m;
  pc::GotoXY(80, 3);
  pc::WriteCharAttr(0xDB, 0x4E, 3);  // a count past the row end goes on in the next row
  EXPECT_EQ(m.Char(80, 3), 0xDB);
  EXPECT_EQ(m.Attr(80, 3), 0x4E);
  EXPECT_EQ(m.Char(2, 4), 0xDB);
  EXPECT_EQ(m.Char(3, 4), ' ');
  EXPECT_EQ(pc::WhereX(), 80);
  platform::CharAttr cell = pc::ReadCharAttr();
  EXPECT_EQ(cell.character, 0xDB);
  EXPECT_EQ(cell.attribute, 0x4E);
  pc::GotoXY(80, 25);
  pc::WriteCharAttr('x', 0x07, 5);  // nothing scrolls at the page end
  EXPECT_EQ(m.Char(80, 25), 'x');
  EXPECT_EQ(m.Char(1, 1), ' ');
}

TEST(VideoBios, ScreenSlotsArePlainCopies) {
  TestMachine m;
  pc::GotoXY(1, 1);
  pc::Write("slot");
  pc::MoveVideo(0, 4000, 4000);
  pc::ClrScr();
  EXPECT_EQ(pc::PeekVideo(4000), 's');
  pc::MoveVideo(4000, 0, 4000);
  EXPECT_EQ(m.Char(4, 1), 't');
  pc::MoveVideo(15000, 0, 4000);  // past the end of the video memory: nothing happens
  EXPECT_EQ(m.Char(4, 1), 't');
}

TEST(VideoBios, TraceLines) {
  test_support::TempDir dir;
  test_support::WriteFile(dir.File("script"), "");
  platform::MachineSetup setup;
  setup.adapter_path = dir.File("adapter");
  setup.trace_path = dir.File("trace");
  {
    platform::Machine machine(setup, [&](platform::Machine& m) {
      return std::make_unique<platform::ScriptFront>(m, dir.File("script"));
    });
    platform::ScopedMachine running(machine);
    uint8_t rows[16] = {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
    pc::LoadUserShapes(16, 0, 1, 65, rows);
    pc::SetCursorShape(0x2000);
    pc::TextMode();
    pc::Sound(30);
    pc::NoSound();
    pc::Sound(1300);
    pc::Delay(30);
    pc::NoSound();
    machine.Finish(0);
  }
  EXPECT_EQ(test_support::ReadFile(dir.File("trace")),
            "int10 1100 bh=16 bl=0 cx=1 dx=65 rows=80000000000000000000000000000001\n"
            "int10 01 cx=2000\n"
            "int10 00 al=03\n"
            "tone 30 0\n"
            "tone 1300 30\n"
            "exit 0\n");
}

// A cursor row and column that another program left in the adapter can point past the 32 KiB of
// video memory, where the font lies in the file: such a cell reads as empty.
TEST(VideoBios, ACursorPastTheVideoMemoryReadsAnEmptyCell) {
  TestMachine m;
  platform::Adapter& adapter = m.machine().adapter();
  // Row 217, column 66 is offset 34,852: row 4 of the font's A, which is not blank.
  ASSERT_NE(adapter.glyph('A')[4], 0);
  adapter.SetCursor(66, 217);
  platform::CharAttr cell = pc::ReadCharAttr();
  EXPECT_EQ(cell.character, 0);
  EXPECT_EQ(cell.attribute, 0);
}

}  // namespace
