// Files that are not what a font file should be, next to the fonts: short and long files, a
// sparse file of 4 GiB, a folder, a FIFO and a loop of links named like fonts, a name that is
// not UTF-8, and folders of more than 10,000 files. The load dialog lists the fonts, the folder
// and the name that is not UTF-8 by its alias, loading each gives its result, and nothing blocks
// or hangs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/font_files.h"
#include "tests/support/glyphcraft_run.h"

namespace {

using editor_test::Cells;
using editor_test::FontFile;
using editor_test::GlyphcraftRun;
using test_support::kFontFileBytes;
using Files = std::vector<std::string>;

// A font whose "A" has its top-left pixel set, cut to or padded with set records to `bytes`.
std::string FontOfSize(size_t bytes) {
  std::string font = FontFile({{'A', {{1, 1}}}});
  font.resize(bytes, '\x01');
  return font;
}

const std::string kNotUtf8 = "\xFF\xFE.SCR";

// The folder of every case: what the dialog lists and what it must not.
void MakeBadFolder(const GlyphcraftRun& run) {
  auto file = [&run](const std::string& name) { return run.dir().File(name); };
  test_support::WriteFile(file("EMPTY.SCR"), "");
  test_support::WriteFile(file("ONE.SCR"), FontOfSize(1));
  test_support::WriteFile(file("SHORT.SCR"), FontOfSize(kFontFileBytes - 1));
  test_support::WriteFile(file("WHOLE.SCR"), FontOfSize(kFontFileBytes));
  test_support::WriteFile(file("LONG.SCR"), FontOfSize(kFontFileBytes + 128));
  test_support::WriteFile(file("SPARSE.SCR"), FontOfSize(kFontFileBytes));
  ASSERT_EQ(truncate(file("SPARSE.SCR").c_str(), 4LL << 30), 0);
  std::filesystem::create_directory(file("DIR.SCR"));
  ASSERT_EQ(mkfifo(file("PIPE.SCR").c_str(), 0644), 0);
  std::filesystem::create_symlink("LOOPB.SCR", file("LOOPA.SCR"));
  std::filesystem::create_symlink("LOOPA.SCR", file("LOOPB.SCR"));
  test_support::WriteFile(file(kNotUtf8), FontOfSize(kFontFileBytes));
}

// What the list shows, in name order: the name that is not UTF-8 by its alias, which has no
// character of it.
const Files kListed = {"DIR.SCR",   "EMPTY.SCR",  "LONG.SCR",  "ONE.SCR",
                       "SHORT.SCR", "SPARSE.SCR", "WHOLE.SCR", "~1.SCR"};

// The names on the dialog's list rows, as the list shows them (lower case, no extension).
Files ListedRows(const test_support::Dump& screen) {
  Files rows;
  for (int row = 5; row <= 22; ++row) {
    std::string line = Cells(screen, 5, row, 17);
    if (line.rfind(" -  ", 0) != 0) break;
    line = line.substr(4);
    line.erase(line.find_last_not_of(' ') + 1);
    rows.push_back(line);
  }
  return rows;
}

std::string ListName(std::string file_name) {
  std::transform(file_name.begin(), file_name.end(), file_name.begin(), ::tolower);
  return file_name.substr(0, file_name.size() - 4);
}

TEST(BadFiles, TheLoadDialogListsTheFontsAndTheFolderAndLoadsEachAsItCan) {
  struct Case {
    std::string file;
    std::string error;  // the error window's message, empty when the font loads
  };
  const std::vector<Case> cases = {
      {"EMPTY.SCR", "disk read error"}, {"ONE.SCR", "disk read error"},
      {"SHORT.SCR", "disk read error"}, {"WHOLE.SCR", ""},
      {"LONG.SCR", ""},                 {"SPARSE.SCR", ""},
      {"DIR.SCR", "access denied"},     {"~1.SCR", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    GlyphcraftRun run;
    MakeBadFolder(run);
    size_t position = std::find(kListed.begin(), kListed.end(), c.file) - kListed.begin();
    std::string script = "wait 300\ndump before.txt\nkey F3\nwait 500\ndump list.txt\n";
    for (size_t i = 0; i < position; ++i) script += "key Down\n";
    script += "key Enter\nwait 1000\ndump loaded.txt\nkey Esc\nwait 500\ndump after.txt\n";
    run.Start(script);
    ASSERT_EQ(run.exit_code(), 124) << run.err();

    Files expected;
    for (const std::string& name : kListed) expected.push_back(ListName(name));
    EXPECT_EQ(ListedRows(run.Screen("list.txt")), expected);
    test_support::Dump loaded = run.Screen("loaded.txt");
    if (c.error.empty()) {
      EXPECT_EQ(Cells(loaded, 66, 7, 8), (c.file.substr(0, c.file.size() - 4) + "        ").substr(0, 8));
      EXPECT_EQ(editor_test::PixelLook(loaded, 1, 1), editor_test::Look::kSet);
    } else {
      EXPECT_TRUE(editor_test::ShowsFileError(loaded, "Cannot load " + c.file + ": " + c.error));
      EXPECT_TRUE(editor_test::SameScreen(run.Screen("after.txt"), run.Screen("before.txt")));
    }
  }
}

TEST(BadFiles, SavingOverWhatIsNotAFileIsToldAndLeavesItAsItWas) {
  for (const std::string name : {"pipe", "loopa", "dir"}) {
    SCOPED_TRACE(name);
    GlyphcraftRun run;
    MakeBadFolder(run);
    run.Start("key F2\nkey C-y\ntype " + name +
              "\nkey Enter\nkey Enter\nwait 1000\ndump error.txt\nkey Esc\nwait 300\n");
    EXPECT_EQ(run.exit_code(), 124) << run.err();
    EXPECT_TRUE(editor_test::ShowsFileError(run.Screen("error.txt"),
                                            "Cannot save " + name + ".SCR: access denied"));
    struct stat st {};
    ASSERT_EQ(lstat(run.dir().File("PIPE.SCR").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(std::filesystem::read_symlink(run.dir().File("LOOPA.SCR")), "LOOPB.SCR");
    EXPECT_TRUE(std::filesystem::is_directory(run.dir().File("DIR.SCR")));
    for (const auto& entry : std::filesystem::directory_iterator(run.dir().path())) {
      EXPECT_NE(entry.path().filename().string()[0], '.') << "a replacement was left behind";
    }
  }
}

TEST(BadFiles, RamglyphGivesEachItsResult) {
  struct Case {
    std::string file;
    int exit_code;
  };
  const std::vector<Case> cases = {
      {"EMPTY.SCR", 100}, {"ONE.SCR", 100},   {"SHORT.SCR", 100}, {"WHOLE.SCR", 0},
      {"LONG.SCR", 0},    {"SPARSE.SCR", 0},  {"DIR.SCR", 255},   {"PIPE.SCR", 255},
      {"LOOPA.SCR", 255}, {kNotUtf8, 0},
  };
  GlyphcraftRun folder;
  MakeBadFolder(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test_support::Run run;
    run.program = "ramglyph";
    run.args = {c.file};
    run.cwd = folder.dir().path();
    run.adapter = folder.adapter();
    run.timeout_s = 20;
    test_support::ProcessResult result = test_support::RunProcess(run);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.out << result.err;
    if (c.exit_code == 255) {
      EXPECT_NE(result.out.find(" FATAL: file '" + c.file + "' not found"), std::string::npos);
    }
  }
}

// `count` empty files named NAME00001.EXT-style in the run's folder.
void MakeFiles(const GlyphcraftRun& run, int count, const std::string& stem,
               const std::string& extension) {
  for (int i = 0; i < count; ++i) {
    std::string number = std::to_string(i);
    std::string name = stem + std::string(8 - stem.size() - number.size(), '0') + number;
    int fd = open(run.dir().File(name + extension).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
}

TEST(BadFiles, AFolderOfMoreThanTenThousandFiles) {
  struct Case {
    int fonts;
    int others;
  };
  for (const Case& c : std::vector<Case>{{10050, 0}, {3, 10050}}) {
    SCOPED_TRACE(std::to_string(c.fonts) + " fonts among " + std::to_string(c.others));
    GlyphcraftRun run;
    MakeFiles(run, c.fonts, "F", ".SCR");
    MakeFiles(run, c.others, "T", ".TXT");
    run.Start("key F3\nwait 500\ndump list.txt\nkey End\nkey Enter\nwait 1000\ndump loaded.txt\n");
    ASSERT_EQ(run.exit_code(), 124) << run.err();

    // The first 18 in name order, whatever order the host directory holds them in.
    Files fonts;
    for (int i = 0; i < std::min(c.fonts, 18); ++i) {
      std::string number = std::to_string(i);
      fonts.push_back("f" + std::string(7 - number.size(), '0') + number);
    }
    EXPECT_EQ(ListedRows(run.Screen("list.txt")), fonts);
    // The last listed one is empty: its load is told.
    std::string last = fonts.back();
    std::transform(last.begin(), last.end(), last.begin(), ::toupper);
    EXPECT_TRUE(editor_test::ShowsFileError(run.Screen("loaded.txt"),
                                            "Cannot load " + last + ".SCR: disk read error"));
  }
}

}  // namespace
