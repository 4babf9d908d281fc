#include "fontcore/font_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fontcore/other_formats.h"
#include "tests/support/font_files.h"
#include "tests/support/test_support.h"

namespace {

using platform::DosFile;
using test_support::ReadFile;
using test_support::TestMachine;
using test_support::WriteFile;

// A pattern of its own for every record, with byte values other than 0 and 1 in it.
GlyphGrid PatternOf(int record) {
  GlyphGrid glyph{};
  for (int i = 0; i < RECORD_SIZE; ++i) glyph[i] = static_cast<uint8_t>((record * 7 + i * 13) % 5);
  glyph[record % RECORD_SIZE] = 255;
  return glyph;
}

// The font file of every record's PatternOf.
std::string FileBytes() {
  test_support::FontPatterns patterns;
  for (int k = 1; k <= FONT_COUNT; ++k) patterns[k - 1] = PatternOf(k);
  return test_support::FontFileOf(patterns);
}

// Reads records until one fails; returns how many came whole and the error that stopped it.
std::pair<int, int> ReadAll(const std::string& name) {
  DosFile file;
  int error = OpenFontFile(name, file);
  if (error != 0) return {0, error};
  int records = 0;
  for (int k = 1; k <= FONT_COUNT; ++k) {
    GlyphGrid glyph{};
    error = ReadFontRecord(file, glyph);
    if (error != 0) break;
    EXPECT_EQ(glyph, PatternOf(k)) << "record " << k;
    ++records;
  }
  EXPECT_EQ(CloseFontFile(file), 0);
  return {records, error};
}

TEST(FontFile, WrittenSetIs94RecordsAndReadsBackTheSame) {
  TestMachine tm;
  // A new file gets its name in upper case; the lower-case name still reaches it.
  std::string name = tm.dir().File("italic.scr");
  DosFile file;
  ASSERT_EQ(CreateFontFile(name, file), 0);
  for (int k = 1; k <= FONT_COUNT; ++k) ASSERT_EQ(WriteFontRecord(file, PatternOf(k)), 0);
  ASSERT_EQ(CloseFontFile(file), 0);

  EXPECT_EQ(ReadFile(tm.dir().File("ITALIC.SCR")), FileBytes());
  EXPECT_EQ(ReadFile(tm.dir().File("ITALIC.SCR")).size(), 12032u);
  EXPECT_EQ(ReadAll(name), std::make_pair(FONT_COUNT, 0));
}

TEST(FontFile, CreatingEmptiesAnExistingFile) {
  TestMachine tm;
  std::string name = tm.dir().File("OLD.SCR");
  WriteFile(name, FileBytes() + FileBytes());  // longer than a font file
  DosFile file;
  ASSERT_EQ(CreateFontFile(tm.dir().File("old.scr"), file), 0);
  ASSERT_EQ(WriteFontRecord(file, PatternOf(1)), 0);
  ASSERT_EQ(CloseFontFile(file), 0);
  EXPECT_EQ(ReadFile(name), FileBytes().substr(0, RECORD_SIZE));
}

TEST(FontFile, ShortFileFailsWithReadErrorAtTheFirstIncompleteRecord) {
  struct Case {
    size_t bytes;
    int whole_records;
  };
  for (Case c : {Case{0, 0}, Case{127, 0}, Case{12031, 93}}) {
    TestMachine tm;
    std::string name = tm.dir().File("SHORT.SCR");
    WriteFile(name, FileBytes().substr(0, c.bytes));
    EXPECT_EQ(ReadAll(name), std::make_pair(c.whole_records, 100)) << c.bytes << " bytes";
  }
}

// The rest of a file comes whole after the records read, across the blocks it is read in, and
// a file longer than any font only up to kLargestOtherFont.
TEST(FontFile, TheRestOfTheFileIsReadWhole) {
  for (size_t bytes :
       {size_t{0}, test_support::kFontFileBytes, size_t{200000}, kLargestOtherFont + 5}) {
    TestMachine tm;
    std::string name = tm.dir().File("REST.SCR");
    std::string content(bytes, '\0');
    for (size_t at = 0; at < bytes; ++at) content[at] = static_cast<char>(at * 7 % 251);
    WriteFile(name, content);
    DosFile file;
    ASSERT_EQ(OpenFontFile(name, file), 0);
    GlyphGrid first{};
    if (bytes > 0) {
      ASSERT_EQ(ReadFontRecord(file, first), 0);
    }
    std::vector<uint8_t> rest;
    EXPECT_EQ(ReadRestOfFile(file, rest), 0);
    EXPECT_EQ(CloseFontFile(file), 0);
    const size_t from = bytes > 0 ? size_t{RECORD_SIZE} : 0;
    const size_t expected = std::min(bytes - from, kLargestOtherFont);
    ASSERT_EQ(rest.size(), expected) << bytes << " bytes";
    EXPECT_TRUE(std::string(rest.begin(), rest.end()) == content.substr(from, expected))
        << bytes << " bytes";
  }
}

TEST(FontFile, ReadOnlyFileOpensForReading) {
  TestMachine tm;
  std::string name = tm.dir().File("LOCKED.SCR");
  WriteFile(name, FileBytes());
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);
  EXPECT_EQ(ReadAll(name), std::make_pair(FONT_COUNT, 0));
  // Writing it is refused, and it keeps its contents.
  DosFile file;
  EXPECT_EQ(CreateFontFile(name, file), 5);
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(ReadFile(name), FileBytes());
}

TEST(FontFile, OpenReportsTheDosErrorOfWhatTheNameReaches) {
  TestMachine tm;
  ASSERT_EQ(mkdir(tm.dir().File("FOLDER.SCR").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(tm.dir().File("PIPE.SCR").c_str(), 0644), 0);
  struct Case {
    std::string name;
    int error;
  };
  for (const Case& c : {Case{"MISSING.SCR", 2}, Case{"NOFOLDER/FONT.SCR", 3},
                        Case{"FOLDER.SCR", 5}, Case{"PIPE.SCR", 2}}) {
    DosFile file;
    EXPECT_EQ(OpenFontFile(tm.dir().File(c.name), file), c.error) << c.name;
    EXPECT_FALSE(file.is_open()) << c.name;
  }
}

TEST(FontFile, CreateBehindAMissingFolderIsPathNotFound) {
  TestMachine tm;
  DosFile file;
  EXPECT_EQ(CreateFontFile(tm.dir().File("NOFOLDER/FONT.SCR"), file), 3);
  EXPECT_FALSE(file.is_open());
}

// A file size limit stands in for a full disk: the record that no longer fits is stored short.
TEST(FontFile, RecordStoredShortIsWriteError) {
  TestMachine tm;
  DosFile file;
  ASSERT_EQ(CreateFontFile(tm.dir().File("FULL.SCR"), file), 0);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  sighandler_t saved_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int first = WriteFontRecord(file, PatternOf(1));
  int second = WriteFontRecord(file, PatternOf(2));
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, saved_handler);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 101);
  EXPECT_EQ(CloseFontFile(file), 0);
  EXPECT_EQ(ReadFile(tm.dir().File("FULL.SCR")).size(), 200u);
}

}  // namespace
