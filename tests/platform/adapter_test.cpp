// The adapter file: its layout, and what happens to a file that is not a good adapter.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/internal/devices/adapter.h"
#include "platform/internal/host/builtin_font.h"
#include "tests/support/test_support.h"

namespace {

using platform::Adapter;
using platform::AdapterError;
using test_support::ReadFile;
using test_support::TempDir;

TEST(AdapterFile, AFreshFileHasTheLayoutOfModeThree) {
  TempDir dir;
  std::string path = dir.File("sub/folder/adapter");
  {
    Adapter adapter(path, Adapter::Access::kShared);
    adapter.SetCursor(5, 7);
    adapter.video()[0] = 'Q';
    adapter.glyph('A')[3] = 0x5A;
  }
  std::string file = ReadFile(path);
  ASSERT_EQ(file.size(), 41024u);
  EXPECT_EQ(file.substr(0, 8), "GCVGA001");
  EXPECT_GT(static_cast<uint8_t>(file[8]), 0);  // the generation counted the writes
  EXPECT_EQ(file[12], 3);
  EXPECT_EQ(file[13], 5);
  EXPECT_EQ(file[14], 7);
  EXPECT_EQ(static_cast<uint8_t>(file[16]), 0x07);
  EXPECT_EQ(static_cast<uint8_t>(file[17]), 0x06);
  EXPECT_EQ(file[64], 'Q');
  EXPECT_EQ(file[65], 0x07);
  EXPECT_EQ(file[32832 + 32 * 'A' + 3], 0x5A);
  EXPECT_EQ(std::memcmp(file.data() + 32832 + 32 * 'B', &platform::kBuiltinFont[16 * 'B'], 16), 0);
  struct stat st {};
  ASSERT_EQ(stat(dir.File("sub/folder").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AdapterFile, AMalformedFileIsMadeAfresh) {
  TempDir dir;
  for (std::string contents : {std::string("GCVGA001 too short"), std::string(41024, 'x')}) {
    std::string path = dir.File("adapter");
    test_support::WriteFile(path, contents);
    uint32_t old_generation = 0;
    std::memcpy(&old_generation, contents.data() + 8, 4);
    { Adapter adapter(path, Adapter::Access::kShared); }
    std::string file = ReadFile(path);
    ASSERT_EQ(file.size(), 41024u);
    EXPECT_EQ(file.substr(0, 8), "GCVGA001");
    EXPECT_EQ(file[64], ' ');
    // The counter goes on: a window that drew the old contents draws again.
    uint32_t generation = 0;
    std::memcpy(&generation, file.data() + 8, 4);
    EXPECT_EQ(generation, old_generation + 1);
  }
}

TEST(AdapterFile, AGoodFileKeepsWhatWasInIt) {
  TempDir dir;
  std::string path = dir.File("adapter");
  { Adapter(path, Adapter::Access::kShared).video()[4000] = 'S'; }
  EXPECT_EQ(Adapter(path, Adapter::Access::kShared).video()[4000], 'S');
}

TEST(AdapterFile, ALinkIsRefused) {
  TempDir dir;
  { Adapter real(dir.File("real"), Adapter::Access::kShared); }
  std::filesystem::create_symlink(dir.File("real"), dir.File("link"));
  try {
    Adapter adapter(dir.File("link"), Adapter::Access::kShared);
    FAIL() << "a link was used";
  } catch (const AdapterError& error) {
    EXPECT_NE(error.message.find("symbolic link"), std::string::npos) << error.message;
  }
}

TEST(AdapterFile, AnotherUsersFileIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  TempDir dir;
  std::string path = dir.File("adapter");
  { Adapter adapter(path, Adapter::Access::kShared); }
  ASSERT_EQ(chown(path.c_str(), 12345, 12345), 0);
  try {
    Adapter adapter(path, Adapter::Access::kShared);
    FAIL() << "a foreign file was used";
  } catch (const AdapterError& error) {
    EXPECT_NE(error.message.find("another user"), std::string::npos) << error.message;
  }
}

TEST(AdapterFile, OneInteractiveOwnerAtATime) {
  TempDir dir;
  std::string path = dir.File("adapter");
  Adapter first(path, Adapter::Access::kExclusive);
  EXPECT_THROW(Adapter(path, Adapter::Access::kExclusive), AdapterError);
  Adapter tool(path, Adapter::Access::kShared);  // tools and the loader may still write
  tool.video()[0] = 'T';
  EXPECT_EQ(first.video()[0], 'T');
}

TEST(AdapterFile, DefaultLocation) {
  setenv("GLYPHCRAFT_ADAPTER", "/tmp/explicit", 1);
  EXPECT_EQ(Adapter::DefaultPath(), "/tmp/explicit");
  unsetenv("GLYPHCRAFT_ADAPTER");
  setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
  EXPECT_EQ(Adapter::DefaultPath(), "/run/user/7/glyphcraft/adapter");
  unsetenv("XDG_RUNTIME_DIR");
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(Adapter::DefaultPath(), "/home/u/.cache/glyphcraft/adapter");
}

}  // namespace

namespace {

TEST(AdapterFile, AFileCutShortByAnotherProcessWhileMappedKeepsTheProgramRunning) {
  TempDir dir;
  std::string path = dir.File("adapter");
  Adapter adapter(path, Adapter::Access::kShared);
  ASSERT_EQ(truncate(path.c_str(), 0), 0);
  adapter.video()[3998] = 'Z';  // would be a bus error on a lost page
  adapter.Touch();
  EXPECT_EQ(adapter.video()[3998], 'Z');
  EXPECT_EQ(std::filesystem::file_size(path), 41024u);
}

}  // namespace
