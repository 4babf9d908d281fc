// Text placement, colours, the background, the cursor, keys, lower-casing, the file test, the
// tones and the screen slots.
#include "uikit/screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/pc.h"
#include "tests/support/test_support.h"
#include "tests/uikit/kit_test.h"

namespace {

using test_support::ParseDump;
using test_support::TestMachine;

// The light shade of code page 437, expected in each cell the background covers.
constexpr uint8_t kShade = 176;

// TXT_PUT has to put the cursor back at (7, 9) and write in the current attribute. TXT_CLR brings
// its own colours, 14 on 4 giving 4Eh, and leaves the cursor after its text: three characters from
// column 10 end at 13.
TEST(ScreenText, PutRestoresTheCursorAndKeepsTheAttributeWhileClrLeavesBothChanged) {
  TestMachine m;
  pc::GotoXY(7, 9);
  pc::SetTextAttr(0x1E);
  TXT_PUT(30, 4, "hello");
  EXPECT_EQ(m.Char(30, 4), 'h');
  EXPECT_EQ(m.Char(34, 4), 'o');
  EXPECT_EQ(m.Attr(32, 4), 0x1E);
  EXPECT_EQ(pc::WhereX(), 7);
  EXPECT_EQ(pc::WhereY(), 9);
  EXPECT_EQ(pc::TextAttr(), 0x1E);

  TXT_CLR(10, 12, 14, 4, "abc");
  EXPECT_EQ(m.Char(10, 12), 'a');
  EXPECT_EQ(m.Attr(12, 12), 0x4E);
  EXPECT_EQ(pc::WhereX(), 13);
  EXPECT_EQ(pc::WhereY(), 12);
  EXPECT_EQ(pc::TextAttr(), 0x4E);
}

TEST(ScreenText, ClrSetsForegroundThenBackgroundWithTheConsoleRules) {
  TestMachine m;
  // Foreground 18 is colour 2 plus the blink bit 80h, and background 9 is cut to 1, so the sum is
  // 80h + 10h + 2 = 92h. Blink survives only if setting the background leaves bit 7 alone.
  CLR_SET(16 + 2, 9);  // blinking green on blue: the background keeps its low three bits
  EXPECT_EQ(pc::TextAttr(), 0x92);
  // Foreground 31 gives 8Fh and background 7 adds 70h, which sets all eight bits.
  TXT_CLR(1, 1, 31, 7, "x");
  EXPECT_EQ(m.Attr(1, 1), 0xFF);
}

// The first column is 40 minus half the length, rounded down: 10 and 11 characters both start at
// 35, and 79 start at 1. The blanks checked on either side show that the text is neither longer
// nor shifted.
TEST(ScreenText, MidCentresOnColumnForty) {
  struct Case {
    size_t length;
    int first_column;
  } cases[] = {{10, 35}, {11, 35}, {79, 1}, {1, 40}};
  for (const Case& c : cases) {
    TestMachine m;
    const std::string text(c.length, 'm');
    TXT_MID(6, 15, 1, text);
    EXPECT_EQ(m.Char(c.first_column, 6), 'm') << c.length;
    EXPECT_EQ(m.Char(c.first_column + static_cast<int>(c.length) - 1, 6), 'm') << c.length;
    if (c.first_column > 1) {
      EXPECT_EQ(m.Char(c.first_column - 1, 6), ' ') << c.length;
    }
    EXPECT_EQ(m.Char(c.first_column + static_cast<int>(c.length), 6), ' ') << c.length;
    EXPECT_EQ(m.Attr(c.first_column, 6), 0x1F) << c.length;
  }
}

// Half of zero leaves column 40. The cell there keeps 07h because setting colours alone paints
// nothing.
TEST(ScreenText, MidWithAnEmptyTextOnlyMovesAndSetsColours) {
  TestMachine m;
  TXT_MID(8, 14, 2, "");
  EXPECT_EQ(pc::WhereX(), 40);
  EXPECT_EQ(pc::WhereY(), 8);
  EXPECT_EQ(pc::TextAttr(), 0x2E);
  EXPECT_EQ(m.Attr(40, 8), 0x07);
}

// Half of 80 puts the start at column 0, which is off the screen, so the cursor move is ignored
// and the text begins where the cursor already was. Filling row 3 to its end wraps the cursor to
// (1, 4).
TEST(ScreenText, MidWithEightyCharactersWritesAtTheCursor) {
  TestMachine m;
  pc::GotoXY(1, 3);
  TXT_MID(10, 7, 0, std::string(80, 'w'));
  EXPECT_EQ(m.Char(1, 3), 'w');
  EXPECT_EQ(m.Char(80, 3), 'w');
  EXPECT_EQ(m.Char(1, 10), ' ');
  EXPECT_EQ(pc::WhereX(), 1);
  EXPECT_EQ(pc::WhereY(), 4);
}

TEST(ScreenSetup, IniTakesTheWholeScreenClearedInLightGreyOnBlack) {
  TestMachine m;
  // The marker, the small window and the odd colour are each something SCR_INI must undo. Of the
  // cells checked below, (20, 8) lies inside the old window and the two corners outside it, so
  // clearing only the window would fail.
  kit_test::FillScreen('z', 0x4E);
  pc::Window(10, 5, 30, 12);
  pc::SetTextAttr(0x4E);
  SCR_INI();
  EXPECT_EQ(pc::TextAttr(), 0x07);
  EXPECT_EQ(pc::WhereX(), 1);
  EXPECT_EQ(pc::WhereY(), 1);
  for (auto [column, row] : {std::pair{1, 1}, {80, 25}, {20, 8}}) {
    EXPECT_EQ(m.Char(column, row), ' ');
    EXPECT_EQ(m.Attr(column, row), 0x07);
  }
  pc::GotoXY(70, 20);  // outside the old window: the move now counts
  EXPECT_EQ(pc::WhereX(), 70);
  EXPECT_EQ(pc::WhereY(), 20);
}

// Without a status text all 25 rows are shaded; with one, row 25 shows it. Neither scrolls:
// a scroll would leave a blank row at the bottom or push the status text up.
TEST(ScreenSetup, BackgroundNeverScrollsAndEndsAtTheStartOfTheLastRow) {
  for (const std::string status : {"", " Glyphcraft status line "}) {
    TestMachine m;
    pc::GotoXY(33, 17);
    SCR_BKG(1, 3, 14, 4, status);
    // The loop checks the shade as 1 on 3, 31h; the status row is 14 on 4, 4Eh, with blanks after
    // the text up to column 80.
    const int shaded_rows = status.empty() ? 25 : 24;
    for (int row = 1; row <= shaded_rows; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(m.Char(column, row), kShade) << column << "," << row << " '" << status << "'";
        ASSERT_EQ(m.Attr(column, row), 0x31) << column << "," << row;
      }
    }
    if (!status.empty()) {
      for (int column = 1; column <= 80; ++column) {
        const char expected = column <= static_cast<int>(status.size()) ? status[column - 1] : ' ';
        EXPECT_EQ(m.Char(column, 25), static_cast<uint8_t>(expected)) << column;
        EXPECT_EQ(m.Attr(column, 25), 0x4E) << column;
      }
    }
    EXPECT_EQ(pc::WhereX(), 1);
    EXPECT_EQ(pc::WhereY(), 25);
  }
}

TEST(ScreenSetup, CursorOffAndOnSetTheHardwareShape) {
  TestMachine m;
  CUR_OFF();
  EXPECT_EQ(m.machine().adapter().cursor_shape(), 0x2000);
  EXPECT_NE(ParseDump(m.Dump()).cursor.find("hidden"), std::string::npos);
  CUR_ON();
  EXPECT_EQ(m.machine().adapter().cursor_shape(), 0x0607);
  EXPECT_NE(ParseDump(m.Dump()).cursor.find("visible"), std::string::npos);
}

// F1 arrives as two codes, 0 and then 59. The first KEY_ANY takes just the 0, so 59 is still
// waiting; the second takes the whole of 'a', which has one code.
TEST(ScreenKeys, AnyKeyReadsOnlyTheLeadingZeroOfAnExtendedKey) {
  TestMachine m("key F1\nkey a\nkey b\n");
  KEY_ANY();
  ASSERT_TRUE(pc::KeyPressed());
  EXPECT_EQ(pc::ReadKey(), 59);
  KEY_ANY();
  EXPECT_EQ(pc::ReadKey(), 'b');
}

TEST(ScreenText, LowerCasesOnlyTheLettersAToZ) {
  EXPECT_EQ(STR_LOW("MyFont-2.SCR"), "myfont-2.scr");
  EXPECT_EQ(STR_LOW(""), "");
  EXPECT_EQ(STR_LOW("@[`{az09"), "@[`{az09");  // the neighbours of both alphabets stay
  // A lower-casing that knew the code page would turn 8Eh into 84h; these bytes must come back as
  // they were.
  const std::string cp437 = "\x80\x8E\x99\xC4";  // C cedilla, A and O umlaut, a line piece
  EXPECT_EQ(STR_LOW(cp437), cp437);
  const std::string original = "KEEP";
  STR_LOW(original);
  EXPECT_EQ(original, "KEEP");
}

TEST(ScreenFiles, ExistsForFilesButNotForDirectoriesOrFailures) {
  TestMachine m;
  test_support::TempDir dir;
  const std::string plain = dir.File("PLAIN.SCR");
  const std::string locked = dir.File("LOCKED.SCR");
  test_support::WriteFile(plain, "x");
  test_support::WriteFile(locked, "x");
  // Read-only, so that a check which needs write access would miss the file.
  chmod(locked.c_str(), 0444);
  std::filesystem::create_directory(dir.File("FONTS"));

  EXPECT_TRUE(FIL_EXI(plain));
  EXPECT_TRUE(FIL_EXI(dir.File("plain.scr")));  // DOS names ignore case
  EXPECT_TRUE(FIL_EXI(locked));
  EXPECT_FALSE(FIL_EXI(dir.File("FONTS")));
  EXPECT_FALSE(FIL_EXI(dir.File("MISSING.SCR")));
  EXPECT_FALSE(FIL_EXI(dir.File("NOWHERE/PLAIN.SCR")));
  EXPECT_FALSE(FIL_EXI(""));
}

TEST(ScreenSound, ClickHasNoDurationAndTheTwoTonesLastThirtyMilliseconds) {
  // The tones are read from the trace of a probe run. Each line there gives a frequency and a
  // duration, in the order click, high, low.
  const kit_test::ProbeRun run = kit_test::RunKitProbe({"tones"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.trace.find("tone 30 0\ntone 1300 30\ntone 800 30\n"), std::string::npos)
      << run.trace;
}

TEST(ScreenSlots, SaveAndRestoreAreRawCopiesAtTheirOffsets) {
  TestMachine m;
  kit_test::FillScreen('1', 0x1F);
  SCR_SV1();
  kit_test::FillScreen('3', 0x3E);
  SCR_SV3();
  // Slot n starts at n * 4000, just past the visible page for slot 1. Offset 3999 within a slot is
  // the attribute of cell (80, 25), so the pair of checks covers both ends of the copy.
  EXPECT_EQ(pc::PeekVideo(4000), '1');
  EXPECT_EQ(pc::PeekVideo(4000 + 3999), 0x1F);
  EXPECT_EQ(pc::PeekVideo(12000), '3');
  EXPECT_EQ(pc::PeekVideo(12000 + 3999), 0x3E);

  // A blank screen with its own cursor and colour shows that a restore brings back the cells and
  // touches neither of the other two.
  kit_test::FillScreen(' ', 0x07);
  pc::GotoXY(9, 9);
  pc::SetTextAttr(0x5A);
  SCR_RS1();
  EXPECT_EQ(m.Char(80, 25), '1');
  EXPECT_EQ(m.Attr(1, 1), 0x1F);
  EXPECT_EQ(pc::WhereX(), 9);
  EXPECT_EQ(pc::WhereY(), 9);
  EXPECT_EQ(pc::TextAttr(), 0x5A);
  SCR_RS3();
  EXPECT_EQ(m.Char(40, 12), '3');
  EXPECT_EQ(m.Attr(40, 12), 0x3E);
  EXPECT_EQ(pc::PeekVideo(4000), '1');  // a restore leaves the slot as it was
}

TEST(ScreenSlots, RestoreWithoutSaveCopiesWhatTheSlotHolds) {
  TestMachine m;
  // Fills the slot directly, without SCR_SV1, so the restore has no earlier save to depend on and
  // must still wipe out the text written afterwards.
  pc::MoveVideo(0, 4000, 4000);  // slot 1 holds the blank start screen
  pc::GotoXY(1, 1);
  pc::Write("gone");
  SCR_RS1();
  EXPECT_EQ(m.Char(1, 1), ' ');
}

}  // namespace
