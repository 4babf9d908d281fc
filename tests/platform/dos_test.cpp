// The DOS file services on real files in a folder of their own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <utility>

#include "platform/internal/dos/dos.h"
#include "platform/internal/dos/dos_names.h"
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

// The names the search yields, in its order.
std::vector<std::string> Search(Dos& dos, const std::string& pattern, uint8_t mask) {
  std::vector<std::string> names;
  SearchRec rec;
  for (int error = dos.FindFirst(pattern, mask, rec); error == 0; error = dos.FindNext(rec)) {
    names.push_back(rec.name);
  }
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

TEST_F(DosServices, TheSearchYieldsShortNamesAndAliasesInUpperCaseInNameOrder) {
  for (const char* name : {"a.scr", "Mixed.Scr", "LONGNAME1.SCR", "b.scrx", "c.txt", "d e.scr",
                           "noext", "two.dots.scr", "12345678.SCR", ".hidden.scr"}) {
    WriteFile(name, "");
  }
  std::filesystem::create_directory("DIR.SCR");
  EXPECT_EQ(Search(dos_, "*.SCR", 0x00),
            (std::vector<std::string>{"12345678.SCR", "A.SCR", "B~1.SCR", "DE~1.SCR",
                                      "LONGNA~1.SCR", "MIXED.SCR", "TWODOT~1.SCR"}));
  EXPECT_EQ(Search(dos_, "*.SCR", 0x3F),
            (std::vector<std::string>{"12345678.SCR", "A.SCR", "B~1.SCR", "DE~1.SCR", "DIR.SCR",
                                      "LONGNA~1.SCR", "MIXED.SCR", "TWODOT~1.SCR"}));
  EXPECT_EQ(Search(dos_, "?.*", 0x00), (std::vector<std::string>{"A.SCR", "C.TXT"}));
  EXPECT_EQ(Search(dos_, "*.", 0x00), (std::vector<std::string>{"NOEXT"}));
  SearchRec rec;
  EXPECT_EQ(dos_.FindFirst("*.FNT", 0, rec), dos_error::kNoMoreFiles);
  EXPECT_EQ(dos_.FindFirst("NOWHERE/*.SCR", 0, rec), dos_error::kPathNotFound);
}

// Made in a scrambled order, in mixed case and with long names among them: listed by name.
TEST_F(DosServices, TheSearchOrderIsTheNamesOrderWhateverTheHostDirectoryGives) {
  std::vector<std::string> expected;
  for (int i = 1; i <= 25; ++i) expected.push_back((i < 10 ? "F0" : "F") + std::to_string(i) + ".SCR");
  std::vector<std::string> made = expected;
  std::shuffle(made.begin(), made.end(), std::mt19937(22));
  for (size_t i = 0; i < made.size(); ++i) {
    std::string name = made[i];
    if (i % 3 == 0) std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    WriteFile(name, "");
  }
  WriteFile("f0-a long name.scr", "");  // F0-ALO~1.SCR, before F01.SCR: '-' is 2Dh
  WriteFile("Zeta Font.scr", "");       // ZETAFO~1.SCR, after them all
  expected.insert(expected.begin(), "F0-ALO~1.SCR");
  expected.push_back("ZETAFO~1.SCR");
  EXPECT_EQ(Search(dos_, "*.SCR", 0x00), expected);
  EXPECT_EQ(Search(dos_, "F1?.SCR", 0x00).size(), 10u);
}

// An alias reaches the long-named file for every service; a real 8.3 name keeps its own name,
// and the alias steps past it.
TEST_F(DosServices, AnAliasReachesItsLongNamedFile) {
  std::filesystem::create_directory("Long Folder Name");
  WriteFile("Long Folder Name/verylongname.scr", "abc");
  WriteFile("verylongname.scr", "long");
  WriteFile("VERYLO~1.SCR", "short");
  EXPECT_EQ(Search(dos_, "VERYLO*.*", 0x00),
            (std::vector<std::string>{"VERYLO~1.SCR", "VERYLO~2.SCR"}));
  EXPECT_EQ(Search(dos_, "LONGFO~1/*.SCR", 0x00), (std::vector<std::string>{"VERYLO~1.SCR"}));
  EXPECT_EQ(Search(dos_, "*", 0x10), (std::vector<std::string>{"LONGFO~1"}));

  auto contents = [this](const char* name) {
    DosFile file;
    if (dos_.Open(name, OpenMode::kRead, file) != 0) return std::string("not opened");
    char data[8];
    size_t done = 0;
    dos_.Read(file, data, sizeof data, done);
    dos_.Close(file);
    return std::string(data, done);
  };
  EXPECT_EQ(contents("VERYLO~1.SCR"), "short");
  EXPECT_EQ(contents("verylo~2.scr"), "long");
  EXPECT_EQ(contents("longfo~1\\verylo~1.scr"), "abc");
  EXPECT_EQ(contents("VERYLO~3.SCR"), "not opened");
  uint8_t attribute = 0;
  EXPECT_EQ(dos_.GetAttributes("LONGFO~1", attribute), 0);
  EXPECT_EQ(attribute, dos_attribute::kDirectory);
  EXPECT_EQ(dos_.GetAttributes("VERYLO~2.SCR", attribute), 0);
  EXPECT_EQ(attribute, dos_attribute::kArchive);

  EXPECT_EQ(dos_.Erase("VERYLO~2.SCR"), 0);
  EXPECT_FALSE(test_support::FileExists("verylongname.scr"));
  EXPECT_EQ(test_support::ReadFile("VERYLO~1.SCR"), "short");
  EXPECT_EQ(dos_.Erase("VERYLO~2.SCR"), dos_error::kFileNotFound);
  // In the long-named folder its only long name is ~1.
  EXPECT_EQ(dos_.Erase("LONGFO~1/VERYLO~1.SCR"), 0);
  EXPECT_FALSE(test_support::FileExists("Long Folder Name/verylongname.scr"));
}

TEST_F(DosServices, EraseRemovesOnlyWhatItNames) {
  WriteFile("Gone.scr", "");
  WriteFile("KEPT.SCR", "");
  EXPECT_EQ(dos_.Erase("GONE.SCR"), 0);
  EXPECT_FALSE(test_support::FileExists("Gone.scr"));
  EXPECT_TRUE(test_support::FileExists("KEPT.SCR"));
  EXPECT_EQ(dos_.Erase("GONE.SCR"), dos_error::kFileNotFound);
}

// The DOS name of each host name of a folder, as the directory search gives them.
std::vector<std::pair<std::string, std::string>> DosNames(std::vector<std::string> host_names) {
  std::vector<std::pair<std::string, std::string>> names;
  for (const dos_names::DosEntry& entry : dos_names::DosEntriesOf(std::move(host_names))) {
    names.emplace_back(entry.dos_name, entry.host_name);
  }
  return names;
}

TEST(ShortNames, ALongNameGetsItsVfatAlias) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"verylongname.SCR", "VERYLO~1.SCR"},
      {"FROMSHEET.SCR", "FROMSH~1.SCR"},
      {"lat1-16.psf.SCR", "LAT1-1~1.SCR"},   // the last dot begins the extension
      {"My Font.SCR", "MYFONT~1.SCR"},       // characters DOS does not allow are left out
      {"a+b=c;d,e[f].scr", "ABCDEF~1.SCR"},
      {"x.y.z", "XY~1.Z"},
      {"font.scrx", "FONT~1.SCR"},           // the first three of the extension
      {"archive.tar.gz", "ARCHIV~1.GZ"},
      {"no extension at all", "NOEXTE~1"},
      {"trailing.", "TRAILI~1"},
      {"name.\xc3\xa9", "NAME~1"},
      {"\xc3\xa9t\xc3\xa9.scr", "T~1.SCR"},
      {"\xFF\xFE.SCR", "~1.SCR"},             // nothing of it left: the number alone
      {"ab~1~2~3~4.scr", "AB~1~2~1.SCR"},
  };
  for (const auto& [host_name, alias] : cases) {
    EXPECT_EQ(DosNames({host_name}), (std::vector<std::pair<std::string, std::string>>{
                                         {alias, host_name}}))
        << host_name;
  }
  // Hidden names, the replacements being written among them, have no DOS name.
  EXPECT_TRUE(DosNames({".", "..", ".hidden.scr", ".MYFONT.SCR.1234.0", ""}).empty());
}

TEST(ShortNames, AliasesAreUniqueStepPastRealNamesAndFollowTheLongNamesOrder) {
  using Names = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    std::vector<std::string> folder;
    Names expected;
  };
  std::vector<std::string> twelve;
  Names twelve_aliases;
  for (int i = 1; i <= 12; ++i) {
    std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    twelve.push_back("longname" + number + ".scr");
    std::string tail = "~" + std::to_string(i);
    twelve_aliases.emplace_back(std::string("LONGNA").substr(0, 8 - tail.size()) + tail + ".SCR",
                                twelve.back());
  }
  std::sort(twelve_aliases.begin(), twelve_aliases.end());
  const std::vector<Case> cases = {
      // In any order the host gives them, the long names take ~1, ~2 in byte-wise order.
      {{"verylongname2.scr", "verylongname1.scr"},
       {{"VERYLO~1.SCR", "verylongname1.scr"}, {"VERYLO~2.SCR", "verylongname2.scr"}}},
      // A real 8.3 name is never an alias, whatever their order.
      {{"verylongname.scr", "verylo~1.scr", "VERYLO~3.SCR"},
       {{"VERYLO~1.SCR", "verylo~1.scr"},
        {"VERYLO~2.SCR", "verylongname.scr"},
        {"VERYLO~3.SCR", "VERYLO~3.SCR"}}},
      // Past ~9 the number takes a character of the name.
      {twelve, twelve_aliases},
      // Long names of other stems, and an extension alone, never meet.
      {{"longfonts.scr", "longfonts.txt", "longfaces.scr"},
       {{"LONGFA~1.SCR", "longfaces.scr"},
        {"LONGFO~1.SCR", "longfonts.scr"},
        {"LONGFO~1.TXT", "longfonts.txt"}}},
      // Names that differ in case alone keep one DOS name, in the order of their host names.
      {{"myfont.scr", "MYFONT.SCR", "MyFont.Scr"},
       {{"MYFONT.SCR", "MYFONT.SCR"}, {"MYFONT.SCR", "MyFont.Scr"}, {"MYFONT.SCR", "myfont.scr"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.front());
    EXPECT_EQ(DosNames(c.folder), c.expected);
    std::vector<std::string> reversed(c.folder.rbegin(), c.folder.rend());
    EXPECT_EQ(DosNames(reversed), c.expected);
  }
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
