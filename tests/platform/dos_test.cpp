// The DOS file services on real files in a folder of their own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/internal/dos.h"
#include "tests/support/test_support.h"

namespace {

using namespace platform;
using test_support::TempDir;
using test_support::WriteFile;

// DOS names resolve against the current directory: each test works inside its own folder.
class DosServices : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  TempDir dir_;
  std::filesystem::path previous_;
  Dos dos_;
};

std::vector<std::string> Search(Dos& dos, const std::string& pattern, uint8_t mask) {
  std::vector<std::string> names;
  SearchRec rec;
  for (int error = dos.FindFirst(pattern, mask, rec); error == 0; error = dos.FindNext(rec)) {
    names.push_back(rec.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DosServices, NamesMatchWithoutRegardToCaseComponentByComponent) {
  std::filesystem::create_directory("fonts");
  WriteFile("fonts/my.scr", "abc");
  DosFile file;
  ASSERT_EQ(dos_.Open("FONTS/MY.SCR", OpenMode::kRead, file), 0);
  char data[3];
  ASSERT_EQ(dos_.ReadRecord(file, data, 3), 0);
  EXPECT_EQ(std::string(data, 3), "abc");
  EXPECT_EQ(dos_.Close(file), 0);
  ASSERT_EQ(dos_.Open("Fonts\\My.Scr", OpenMode::kRead, file), 0);
  dos_.Close(file);
  EXPECT_EQ(dos_.Open("FONTS/OTHER.SCR", OpenMode::kRead, file), dos_error::kFileNotFound);
  EXPECT_EQ(dos_.Open("NOFOLDER/MY.SCR", OpenMode::kRead, file), dos_error::kPathNotFound);
  EXPECT_EQ(dos_.Create("NOFOLDER/MY.SCR", file), dos_error::kPathNotFound);
}

TEST_F(DosServices, ANewFileGetsItsNameInUpperCaseAnOldOneKeepsItsName) {
  DosFile file;
  ASSERT_EQ(dos_.Create("italic.scr", file), 0);
  ASSERT_EQ(dos_.WriteRecord(file, "x", 1), 0);
  dos_.Close(file);
  EXPECT_TRUE(test_support::FileExists("ITALIC.SCR"));
  EXPECT_FALSE(test_support::FileExists("italic.scr"));

  WriteFile("Bold.Scr", "old contents");
  ASSERT_EQ(dos_.Create("BOLD.SCR", file), 0);  // emptied, not a second file
  dos_.Close(file);
  EXPECT_EQ(test_support::ReadFile("Bold.Scr"), "");
  EXPECT_FALSE(test_support::FileExists("BOLD.SCR"));
}

mode_t ModeOf(const char* path) {
  struct stat st {};
  EXPECT_EQ(stat(path, &st), 0) << path;
  return st.st_mode & 07777;
}

// A new file is made as other programs make theirs, readable and writable as far as the umask
// allows; an old one keeps the mode it had.
TEST_F(DosServices, ANewFileTakesItsModeFromTheUmaskAnOldOneKeepsItsMode) {
  for (mode_t mask : {mode_t{0}, mode_t{022}}) {
    SCOPED_TRACE(mask);
    mode_t previous_mask = umask(mask);
    DosFile file;
    ASSERT_EQ(dos_.Create("CREATED.SCR", file), 0);
    dos_.Close(file);
    ASSERT_EQ(dos_.CreateReplacement("REPLACED.SCR", file), 0);
    ASSERT_EQ(dos_.CommitReplacement(file), 0);
    WriteFile("OLD.SCR", "old");
    chmod("OLD.SCR", 0640);
    ASSERT_EQ(dos_.Create("OLD.SCR", file), 0);
    dos_.Close(file);
    umask(previous_mask);
    EXPECT_EQ(ModeOf("CREATED.SCR"), 0666 & ~mask);
    EXPECT_EQ(ModeOf("REPLACED.SCR"), 0666 & ~mask);
    EXPECT_EQ(ModeOf("OLD.SCR"), 0640u);
    for (const char* name : {"CREATED.SCR", "REPLACED.SCR", "OLD.SCR"}) std::filesystem::remove(name);
  }
}

// A new file gets only a name the search would list; an old one is found by any name.
TEST_F(DosServices, ANewFileNeedsANameDosAllows) {
  WriteFile("Long Name.scr", "old");
  DosFile file;
  for (const char* name : {"A[B.SCR", "X].SCR", "NINECHARS.SCR", "A.SCRX", "A B.SCR"}) {
    EXPECT_EQ(dos_.Create(name, file), dos_error::kPathNotFound) << name;
    EXPECT_EQ(dos_.CreateReplacement(name, file), dos_error::kPathNotFound) << name;
  }
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
  ASSERT_EQ(dos_.Create("long name.SCR", file), 0);
  dos_.Close(file);
  EXPECT_EQ(test_support::ReadFile("Long Name.scr"), "");
}

TEST_F(DosServices, AShortRecordReadIsError100) {
  WriteFile("SHORT.SCR", std::string(200, '\1'));
  DosFile file;
  ASSERT_EQ(dos_.Open("short.scr", OpenMode::kRead, file), 0);
  char record[128];
  EXPECT_EQ(dos_.ReadRecord(file, record, 128), 0);
  EXPECT_EQ(dos_.ReadRecord(file, record, 128), dos_error::kDiskReadError);
  dos_.Close(file);
}

TEST_F(DosServices, AReadOnlyFileRefusesWritingAndDeletion) {
  WriteFile("LOCKED.SCR", "data");
  chmod("LOCKED.SCR", 0444);
  DosFile file;
  EXPECT_EQ(dos_.Open("LOCKED.SCR", OpenMode::kReadWrite, file), dos_error::kAccessDenied);
  EXPECT_EQ(dos_.Create("LOCKED.SCR", file), dos_error::kAccessDenied);
  EXPECT_EQ(dos_.Erase("locked.scr"), dos_error::kAccessDenied);
  EXPECT_EQ(test_support::ReadFile("LOCKED.SCR"), "data");
  uint8_t attribute = 0;
  ASSERT_EQ(dos_.GetAttributes("LOCKED.SCR", attribute), 0);
  EXPECT_TRUE(attribute & dos_attribute::kReadOnly);
  ASSERT_EQ(dos_.Open("LOCKED.SCR", OpenMode::kRead, file), 0);  // reading is allowed
  dos_.Close(file);
}

TEST_F(DosServices, AFifoIsNoFileAndNothingBlocks) {
  ASSERT_EQ(mkfifo("X.SCR", 0644), 0);
  DosFile file;
  uint8_t attribute = 0;
  EXPECT_NE(dos_.GetAttributes("X.SCR", attribute), 0);
  EXPECT_EQ(dos_.Open("X.SCR", OpenMode::kRead, file), dos_error::kFileNotFound);
  EXPECT_EQ(dos_.Open("X.SCR", OpenMode::kReadWrite, file), dos_error::kFileNotFound);
  EXPECT_EQ(dos_.Create("X.SCR", file), dos_error::kAccessDenied);
  EXPECT_EQ(dos_.Erase("X.SCR"), dos_error::kFileNotFound);
  EXPECT_TRUE(Search(dos_, "*.SCR", 0x3F).empty());
}

TEST_F(DosServices, AttributesOfFilesAndFolders) {
  std::filesystem::create_directory("FOLDER");
  WriteFile("plain.scr", "");
  uint8_t attribute = 0;
  ASSERT_EQ(dos_.GetAttributes("folder", attribute), 0);
  EXPECT_EQ(attribute, dos_attribute::kDirectory);
  ASSERT_EQ(dos_.GetAttributes("PLAIN.SCR", attribute), 0);
  EXPECT_EQ(attribute, dos_attribute::kArchive);
  EXPECT_EQ(dos_.GetAttributes("none.scr", attribute), dos_error::kFileNotFound);
  DosFile file;
  EXPECT_EQ(dos_.Open("FOLDER", OpenMode::kRead, file), dos_error::kAccessDenied);
  EXPECT_EQ(dos_.Erase("FOLDER"), dos_error::kAccessDenied);
}

TEST_F(DosServices, TheSearchYieldsShortNamesInUpperCase) {
  for (const char* name : {"a.scr", "Mixed.Scr", "LONGNAME1.SCR", "b.scrx", "c.txt", "d e.scr",
                           "noext", "two.dots.scr", "12345678.SCR"}) {
    WriteFile(name, "");
  }
  std::filesystem::create_directory("DIR.SCR");
  EXPECT_EQ(Search(dos_, "*.SCR", 0x00),
            (std::vector<std::string>{"12345678.SCR", "A.SCR", "MIXED.SCR"}));
  EXPECT_EQ(Search(dos_, "*.SCR", 0x3F),
            (std::vector<std::string>{"12345678.SCR", "A.SCR", "DIR.SCR", "MIXED.SCR"}));
  EXPECT_EQ(Search(dos_, "?.*", 0x00), (std::vector<std::string>{"A.SCR", "C.TXT"}));
  SearchRec rec;
  EXPECT_EQ(dos_.FindFirst("*.FNT", 0, rec), dos_error::kNoMoreFiles);
  EXPECT_EQ(dos_.FindFirst("NOWHERE/*.SCR", 0, rec), dos_error::kPathNotFound);
}

TEST_F(DosServices, EraseRemovesOnlyWhatItNames) {
  WriteFile("Gone.scr", "");
  WriteFile("KEPT.SCR", "");
  EXPECT_EQ(dos_.Erase("GONE.SCR"), 0);
  EXPECT_FALSE(test_support::FileExists("Gone.scr"));
  EXPECT_TRUE(test_support::FileExists("KEPT.SCR"));
  EXPECT_EQ(dos_.Erase("GONE.SCR"), dos_error::kFileNotFound);
}

TEST(ShortNames, WhatFitsEightDotThree) {
  for (const char* name : {"A", "A.B", "12345678.123", "MY-FONT.SCR", "_$~!.SCR"}) {
    EXPECT_TRUE(FitsShortName(name)) << name;
  }
  for (const char* name : {"", ".SCR", "123456789.SCR", "A.SCRX", "A.", "A B.SCR", "A.B.C",
                           "A+B.SCR", "\xc3\xa9.SCR"}) {
    EXPECT_FALSE(FitsShortName(name)) << name;
  }
}

}  // namespace
