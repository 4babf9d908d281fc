// A write that stores fewer bytes, a full disk, a failing rename, a failing close and a read that
// returns short, each planned in the DOS services of fault_probe. The editor tells it and goes on,
// the file on disk is the old one whole or the new one whole, and RAMGLYPH ends with the run-time
// error while the adapter keeps the font it had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/internal/devices/adapter.h"
#include "tests/support/font_files.h"
#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::Cells;
using editor_test::FontFile;
using editor_test::GlyphcraftRun;
using editor_test::SameScreen;
using editor_test::SaveAs;
using test_support::kFontFileBytes;
using Files = std::vector<std::string>;

struct Fault {
  std::string name;  // as fault_probe takes it
  long after;        // bytes or calls that succeed first
};

std::string Describe(const Fault& fault) {
  return fault.name + " after " + std::to_string(fault.after);
}

void StartEditor(GlyphcraftRun& run, const Fault& fault, const std::string& script) {
  run.StartProgram(FAULT_PROBE, {"glyphcraft", fault.name, std::to_string(fault.after)}, script);
}

// After a failure: the error window, closed with an extended key, then a cursor move that shows
// the editor still takes commands.
const std::string kToldAndGoOn =
    "dump error.txt\nkey Down\nwait 500\ndump after.txt\nkey Right\nwait 300\ndump moved.txt\n";

void ExpectToldAndGoneOn(const GlyphcraftRun& run, const std::string& message,
                         const std::string& font_name) {
  EXPECT_TRUE(editor_test::ShowsFileError(run.Screen("error.txt"), message));
  EXPECT_TRUE(SameScreen(run.Screen("after.txt"), run.Screen("before.txt")));
  EXPECT_EQ(Cells(run.Screen("after.txt"), 66, 7, 8), font_name);
  EXPECT_EQ(editor_test::GridCoordinates(run.Screen("moved.txt")), " 5/ 8");
  EXPECT_EQ(run.exit_code(), 124) << run.err();
}

// The font the editor writes after one Space on "A": pixel (4, 8) of "A" set.
std::string EditedFont() { return FontFile({{'A', {{4, 8}}}}); }
std::string OldFont() { return FontFile({{'~', {{8, 16}}}, {'!', {{1, 1}}}}); }

TEST(DosFaults, AFailedSaveOverAFileLeavesTheOldOneWhole) {
  const std::vector<Fault> faults = {
      {"short-write", 0},    {"short-write", 6000}, {"short-write", kFontFileBytes - 1},
      {"full-disk", 0},      {"full-disk", 4096},   {"full-disk", kFontFileBytes - 1},
      {"failing-rename", 0}, {"failing-close", 0},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(Describe(fault));
    GlyphcraftRun run;
    test_support::WriteFile(run.dir().File("OLD.SCR"), OldFont());
    StartEditor(run, fault, "key Space\nwait 300\ndump before.txt\n" + SaveAs("old") + kToldAndGoOn);
    ExpectToldAndGoneOn(run, "Cannot save old.SCR: disk write error", "NONAME  ");
    EXPECT_EQ(run.ReadFolderFile("OLD.SCR"), OldFont());
    EXPECT_EQ(run.FolderFiles(), Files{"OLD.SCR"});
  }
}

// Over a font and its backup, a fault while the backup is written (after the new font's 12,032
// bytes), at its commit or at the new font's commit: the font stays whole as it was, and the
// backup holds either the backup before or the font it keeps, whole.
TEST(DosFaults, AFailedBackupLeavesTheFontAndTheBackupWhole) {
  const std::string older = FontFile({{'Z', {{3, 3}}}});
  const std::vector<std::pair<Fault, bool>> cases = {
      {{"short-write", kFontFileBytes}, false},
      {{"short-write", kFontFileBytes + 5000}, false},
      {{"full-disk", kFontFileBytes + 4096}, false},
      {{"failing-close", 1}, false},
      {{"failing-rename", 0}, false},
      {{"failing-rename", 1}, true},
  };
  for (const auto& [fault, backup_made] : cases) {
    SCOPED_TRACE(Describe(fault));
    GlyphcraftRun run;
    test_support::WriteFile(run.dir().File("OLD.SCR"), OldFont());
    test_support::WriteFile(run.dir().File("OLD.BAK"), older);
    StartEditor(run, fault, "key Space\nwait 300\ndump before.txt\n" + SaveAs("old") + kToldAndGoOn);
    ExpectToldAndGoneOn(run, "Cannot save old.SCR: disk write error", "NONAME  ");
    EXPECT_EQ(run.ReadFolderFile("OLD.SCR"), OldFont());
    EXPECT_EQ(run.ReadFolderFile("OLD.BAK"), backup_made ? OldFont() : older);
    EXPECT_EQ(run.FolderFiles(), (Files{"OLD.BAK", "OLD.SCR"}));
  }
}

TEST(DosFaults, AFailedSaveOfANewNameLeavesNoFile) {
  for (const Fault& fault : std::vector<Fault>{{"short-write", 128},
                                               {"full-disk", 0},
                                               {"failing-rename", 0},
                                               {"failing-close", 0}}) {
    SCOPED_TRACE(Describe(fault));
    GlyphcraftRun run;
    StartEditor(run, fault, "key Space\nwait 300\ndump before.txt\n" + SaveAs("new") + kToldAndGoOn);
    ExpectToldAndGoneOn(run, "Cannot save new.SCR: disk write error", "NONAME  ");
    EXPECT_EQ(run.FolderFiles(), Files{});
  }
}

// The first save fits, the second does not: the file is the first one's, whole, and the font's
// name is the one it was saved under.
TEST(DosFaults, ASaveThatFailsLaterKeepsTheFileOfTheSaveBefore) {
  for (const Fault& fault : std::vector<Fault>{{"full-disk", kFontFileBytes + 5000},
                                               {"short-write", kFontFileBytes},
                                               {"failing-rename", 1},
                                               {"failing-close", 1}}) {
    SCOPED_TRACE(Describe(fault));
    GlyphcraftRun run;
    StartEditor(run, fault,
                "key Space\nwait 300\n" + SaveAs("first") + "key Space\nwait 300\ndump before.txt\n" +
                    SaveAs("first") + kToldAndGoOn);
    ExpectToldAndGoneOn(run, "Cannot save first.SCR: disk write error", "first   ");
    EXPECT_EQ(run.ReadFolderFile("FIRST.SCR"), EditedFont());
    EXPECT_EQ(run.FolderFiles(), Files{"FIRST.SCR"});
  }
}

// Loads the only font file of the folder with F3 and Enter.
const std::string kLoad = "key F3\nwait 500\nkey Enter\nwait 1000\n";

TEST(DosFaults, AFailedLoadKeepsTheFontTheEditorHad) {
  const std::vector<std::pair<Fault, std::string>> cases = {
      {{"short-read", 0}, "disk read error"},
      {{"short-read", 127}, "disk read error"},
      {{"short-read", 4096}, "disk read error"},
      {{"short-read", kFontFileBytes - 1}, "disk read error"},
      {{"failing-close", 0}, "disk write error"},
  };
  for (const auto& [fault, reason] : cases) {
    SCOPED_TRACE(Describe(fault));
    GlyphcraftRun run;
    test_support::WriteFile(run.dir().File("FONT.SCR"), FontFile({{'A', {{1, 1}, {8, 16}}}}));
    StartEditor(run, fault, "key Space\nwait 300\ndump before.txt\n" + kLoad + kToldAndGoOn);
    ExpectToldAndGoneOn(run, "Cannot load FONT.SCR: " + reason, "NONAME  ");
    EXPECT_EQ(run.FolderFiles(), Files{"FONT.SCR"});
  }
}

// A font that loaded whole stays when the next one cannot be read.
TEST(DosFaults, AFailedLoadAfterAGoodOneKeepsTheGoodOne) {
  GlyphcraftRun run;
  test_support::WriteFile(run.dir().File("FONT.SCR"), FontFile({{'A', {{1, 1}, {8, 16}}}}));
  StartEditor(run, {"short-read", kFontFileBytes + 300},
              kLoad + "dump before.txt\n" + kLoad + kToldAndGoOn);
  ExpectToldAndGoneOn(run, "Cannot load FONT.SCR: disk read error", "FONT    ");
  EXPECT_EQ(editor_test::PixelLook(run.Screen("after.txt"), 1, 1), editor_test::Look::kSet);
  EXPECT_EQ(editor_test::PixelLook(run.Screen("after.txt"), 8, 16), editor_test::Look::kSet);
}

// The 94 codes' row bytes in the adapter's font block.
std::string FontBlock(const std::string& adapter_path) {
  std::string adapter = test_support::ReadFile(adapter_path);
  std::string rows;
  for (int code = 33; code <= 126; ++code) {
    rows += adapter.substr(platform::adapter_layout::kFontOffset + 32 * code, 16);
  }
  return rows;
}

TEST(DosFaults, RamglyphEndsWithTheRunTimeErrorAndTheAdapterKeepsItsFont) {
  struct Case {
    Fault fault;
    int exit_code;
    std::string error;  // the run-time error line, empty for a load that succeeds
  };
  const std::vector<Case> cases = {
      {{"short-read", 0}, 100, "Runtime error 100: disk read error\n"},
      {{"short-read", 127}, 100, "Runtime error 100: disk read error\n"},
      {{"short-read", 6000}, 100, "Runtime error 100: disk read error\n"},
      {{"short-read", kFontFileBytes - 1}, 100, "Runtime error 100: disk read error\n"},
      {{"failing-close", 0}, 101, "Runtime error 101: disk write error\n"},
      // RAMGLYPH writes no file, so these never happen to it.
      {{"short-read", kFontFileBytes}, 0, ""},
      {{"full-disk", 0}, 0, ""},
      {{"short-write", 0}, 0, ""},
      {{"failing-rename", 0}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.fault));
    test_support::TempDir dir;
    std::string adapter = dir.File("adapter");
    {
      platform::Adapter old(adapter, platform::Adapter::Access::kShared);
      for (int code = 33; code <= 126; ++code) old.glyph(static_cast<uint8_t>(code))[5] = 0x3C;
    }
    std::string old_font = FontBlock(adapter);
    test_support::WriteFile(dir.File("NEW.SCR"), FontFile({{'A', {{1, 1}}}}));
    test_support::Run run;
    run.program = FAULT_PROBE;
    run.args = {"ramglyph", c.fault.name, std::to_string(c.fault.after), "NEW.SCR"};
    run.cwd = dir.path();
    run.adapter = adapter;
    test_support::ProcessResult result = test_support::RunProcess(run);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_EQ(result.err, c.error);
    std::string font = FontBlock(adapter);
    if (c.exit_code != 0) {
      EXPECT_EQ(font, old_font);
    } else {
      EXPECT_NE(result.out.find("NEW.SCR was loaded into Video RAM."), std::string::npos);
      EXPECT_EQ(font.substr(16 * ('A' - 33), 16), std::string("\x80") + std::string(15, '\0'));
      EXPECT_EQ(font.substr(16 * ('B' - 33), 16), std::string(16, '\0'));
    }
  }
}

}  // namespace
