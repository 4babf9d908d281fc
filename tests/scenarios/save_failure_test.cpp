// A save that fails is told in a window and changes nothing: not the editor, not FontName, not
// the file on disk, which is replaced only by a complete new one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/internal/devices/adapter.h"
#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::Cells;
using editor_test::FontFile;
using editor_test::GlyphcraftRun;
using editor_test::SameScreen;
using Files = std::vector<std::string>;

// Edits "A", saves it as `name` (answering the bar with Enter), and closes the error window
// with an extended key, whose second code must not reach the editor (80 would paste).
std::string FailingSave(const std::string& name) {
  return "key Space\nwait 300\ndump before.txt\n" + editor_test::SaveAs(name) +
         "dump error.txt\nkey Down\nwait 500\ndump after.txt\nkey Right\nwait 300\ndump moved.txt\n";
}

void ExpectToldAndNothingChanged(const GlyphcraftRun& run, const std::string& message) {
  EXPECT_TRUE(editor_test::ShowsFileError(run.Screen("error.txt"), message));
  // Behind the message the name field still shows the font's name, not the refused one.
  EXPECT_EQ(Cells(run.Screen("error.txt"), 66, 7, 8), "NONAME  ");
  EXPECT_TRUE(SameScreen(run.Screen("after.txt"), run.Screen("before.txt")));
  EXPECT_EQ(Cells(run.Screen("after.txt"), 66, 7, 8), "NONAME  ");
  // The editor goes on.
  EXPECT_EQ(editor_test::GridCoordinates(run.Screen("moved.txt")), " 5/ 8");
  EXPECT_EQ(run.exit_code(), 124) << run.err();
}

TEST(SaveFailure, AReadOnlyFileIsToldAndStaysAsItWas) {
  GlyphcraftRun run;
  std::string old = FontFile({{'~', {{8, 16}}}});
  test_support::WriteFile(run.dir().File("ITALIC.SCR"), old);
  chmod(run.dir().File("ITALIC.SCR").c_str(), 0444);
  run.Start(FailingSave("italic"));
  ExpectToldAndNothingChanged(run, "Cannot save italic.SCR: access denied");
  EXPECT_EQ(run.ReadFolderFile("ITALIC.SCR"), old);
  EXPECT_EQ(run.FolderFiles(), Files{"ITALIC.SCR"});
  EXPECT_EQ(run.Trace("tone 1300 ").size(), 2u);  // the file exists, then the failure
}

// Writes past 11 KiB fail, so the 12,032 bytes of a font never fit while the run's dumps do.
constexpr int kFullDiskKib = 11;

// The adapter file is bigger than the limit, so it is made before the run.
void MakeAdapter(const GlyphcraftRun& run) {
  platform::Adapter adapter(run.adapter(), platform::Adapter::Access::kShared);
}

TEST(SaveFailure, AFullDiskLeavesTheOldFileWholeAndNothingBesideIt) {
  GlyphcraftRun run;
  MakeAdapter(run);
  std::string old = FontFile({{'~', {{8, 16}}}});
  test_support::WriteFile(run.dir().File("OLD.SCR"), old);
  run.Start(FailingSave("old"), kFullDiskKib);
  ExpectToldAndNothingChanged(run, "Cannot save old.SCR: disk write error");
  EXPECT_EQ(run.ReadFolderFile("OLD.SCR"), old);
  EXPECT_EQ(run.FolderFiles(), Files{"OLD.SCR"});
}

TEST(SaveFailure, AFullDiskCreatesNoNewFile) {
  GlyphcraftRun run;
  MakeAdapter(run);
  run.Start(FailingSave("new"), kFullDiskKib);
  ExpectToldAndNothingChanged(run, "Cannot save new.SCR: disk write error");
  EXPECT_EQ(run.FolderFiles(), Files{});
}

// The font that Overwrite would replace cannot be kept: a folder named FONT.BAK, a read-only
// FONT.BAK (read-only to root too: no write permission bit), or a font too big for the file size
// limit that the new font fits. The save is told, and the font and its backup stay as they were.
TEST(SaveFailure, ABackupThatCannotBeWrittenStopsTheOverwrite) {
  struct Case {
    const char* what;
    std::string error;
  };
  const std::string old = FontFile({{'~', {{8, 16}}}}) + std::string(1024, '\1');
  const std::string backup = FontFile({{'!', {{1, 1}}}});
  for (const Case& c : std::vector<Case>{{"folder", "access denied"},
                                         {"read-only", "access denied"},
                                         {"too big", "disk write error"}}) {
    SCOPED_TRACE(c.what);
    GlyphcraftRun run;
    MakeAdapter(run);
    test_support::WriteFile(run.dir().File("FONT.SCR"), old);
    if (c.what == std::string("folder")) {
      std::filesystem::create_directory(run.dir().File("FONT.BAK"));
    } else {
      test_support::WriteFile(run.dir().File("FONT.BAK"), backup);
      if (c.what == std::string("read-only")) chmod(run.dir().File("FONT.BAK").c_str(), 0444);
    }
    // 12 KiB: the new font's 12,032 bytes fit, the old font's 13,056 do not.
    run.Start(FailingSave("font"), c.what == std::string("too big") ? 12 : 0);
    ExpectToldAndNothingChanged(run, "Cannot save font.SCR: " + c.error);
    EXPECT_EQ(run.ReadFolderFile("FONT.SCR"), old);
    if (c.what == std::string("folder")) {
      EXPECT_TRUE(std::filesystem::is_empty(run.dir().File("FONT.BAK")));
    } else {
      EXPECT_EQ(run.ReadFolderFile("FONT.BAK"), backup);
    }
    EXPECT_EQ(run.FolderFiles(), (Files{"FONT.BAK", "FONT.SCR"}));  // no replacement left
  }
}

TEST(SaveFailure, AFolderOfTheFileNameIsToldToo) {
  GlyphcraftRun run;
  std::filesystem::create_directory(run.dir().File("DIR.SCR"));
  run.Start(FailingSave("dir"));
  ExpectToldAndNothingChanged(run, "Cannot save dir.SCR: access denied");
  EXPECT_TRUE(std::filesystem::is_directory(run.dir().File("DIR.SCR")));
}

TEST(SaveFailure, AFolderThatIsMissingIsTold) {
  GlyphcraftRun run;
  // The filter keeps the backslash, so a typed name can point into a folder that is not there.
  run.Start(FailingSave("no\\font"));
  ExpectToldAndNothingChanged(run, "Cannot save no\\font.SCR: path not found");
  EXPECT_EQ(run.FolderFiles(), Files{});
}

// The filter keeps the square brackets, which DOS allows in no name: a file the load dialog could
// never list is not made.
TEST(SaveFailure, ANameDosDoesNotAllowIsTold) {
  for (const std::string name : {"a[b", "x]"}) {
    SCOPED_TRACE(name);
    GlyphcraftRun run;
    run.Start(FailingSave(name));
    ExpectToldAndNothingChanged(run, "Cannot save " + name + ".SCR: path not found");
    EXPECT_EQ(run.FolderFiles(), Files{});
  }
}

}  // namespace
