// A replacement file: written aside, it takes the place of the old file only when committed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/internal/dos/dos.h"
#include "tests/support/test_support.h"

namespace {

using namespace platform;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

class Replacement : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  int Write(DosFile& file, const std::string& data) {
    size_t done = 0;
    return dos_.Write(file, data.data(), data.size(), done);
  }

  TempDir dir_;
  std::filesystem::path previous_;
  Dos dos_;
};

TEST_F(Replacement, TheOldFileStaysWholeUntilTheCommitAndKeepsItsNameAndMode) {
  WriteFile("italic.scr", "old contents");
  chmod("italic.scr", 0640);
  DosFile file;
  ASSERT_EQ(dos_.CreateReplacement("ITALIC.SCR", file), 0);
  ASSERT_EQ(Write(file, "new"), 0);
  EXPECT_EQ(ReadFile("italic.scr"), "old contents");
  // The file being written has a hidden name that no directory search lists.
  SearchRec rec;
  EXPECT_EQ(dos_.FindFirst("*.*", 0x3F, rec), 0);
  EXPECT_EQ(rec.name, "ITALIC.SCR");
  EXPECT_EQ(dos_.FindNext(rec), dos_error::kNoMoreFiles);
  ASSERT_EQ(dos_.CommitReplacement(file), 0);
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(Entries(), std::vector<std::string>{"italic.scr"});
  EXPECT_EQ(ReadFile("italic.scr"), "new");
  struct stat st {};
  ASSERT_EQ(stat("italic.scr", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(Replacement, ANewFileGetsItsNameInUpperCase) {
  DosFile file;
  ASSERT_EQ(dos_.CreateReplacement("fonts.scr", file), 0);
  ASSERT_EQ(Write(file, "data"), 0);
  ASSERT_EQ(dos_.CommitReplacement(file), 0);
  EXPECT_EQ(Entries(), std::vector<std::string>{"FONTS.SCR"});
  EXPECT_EQ(ReadFile("FONTS.SCR"), "data");
}

TEST_F(Replacement, CloseWithoutTheCommitDiscardsIt) {
  WriteFile("KEEP.SCR", "old");
  DosFile file;
  ASSERT_EQ(dos_.CreateReplacement("keep.scr", file), 0);
  ASSERT_EQ(Write(file, "half"), 0);
  EXPECT_EQ(dos_.Close(file), 0);
  EXPECT_EQ(Entries(), std::vector<std::string>{"KEEP.SCR"});
  EXPECT_EQ(ReadFile("KEEP.SCR"), "old");
}

TEST_F(Replacement, FailsWhereCreateFails) {
  WriteFile("LOCKED.SCR", "old");
  chmod("LOCKED.SCR", 0444);
  std::filesystem::create_directory("DIR.SCR");
  DosFile file;
  EXPECT_EQ(dos_.CreateReplacement("locked.scr", file), dos_error::kAccessDenied);
  EXPECT_EQ(dos_.CreateReplacement("DIR.SCR", file), dos_error::kAccessDenied);
  EXPECT_EQ(dos_.CreateReplacement("NOWHERE/NEW.SCR", file), dos_error::kPathNotFound);
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(Entries(), (std::vector<std::string>{"DIR.SCR", "LOCKED.SCR"}));
  EXPECT_EQ(ReadFile("LOCKED.SCR"), "old");
}

TEST_F(Replacement, ThroughALinkTheFileItNamesIsReplaced) {
  std::filesystem::create_directory("real");
  WriteFile("real/FONT.SCR", "old");
  std::filesystem::create_symlink("real/FONT.SCR", "LINK.SCR");
  DosFile file;
  ASSERT_EQ(dos_.CreateReplacement("LINK.SCR", file), 0);
  ASSERT_EQ(Write(file, "new"), 0);
  ASSERT_EQ(dos_.CommitReplacement(file), 0);
  EXPECT_TRUE(std::filesystem::is_symlink("LINK.SCR"));
  EXPECT_EQ(ReadFile("real/FONT.SCR"), "new");
}

}  // namespace
