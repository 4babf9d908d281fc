// The installed desktop entry: valid for desktop-file-validate, naming the installed program and
// icon, and its command starts Glyphcraft in a window on a real X server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/internal/devices/adapter.h"
#include "platform/internal/devices/screen_dump.h"
#include "tests/install/installed_tree.h"
#if GLYPHCRAFT_X_TESTS
#include "tests/window/harness/x_session.h"
#endif

namespace {

#if GLYPHCRAFT_WINDOW_FRONT

using install_test::InstalledTree;

constexpr char kEntryPath[] = "share/applications/glyphcraft.desktop";

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> EntryKeys(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::istringstream lines(text);
  std::string line;
  bool in_group = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] == '[') in_group = line == "[Desktop Entry]";
    size_t equals = line.find('=');
    if (in_group && equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

std::vector<std::string> Words(const std::string& command) {
  std::vector<std::string> words;
  std::istringstream in(command);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(DesktopEntry, IsValidAndNamesTheInstalledProgramAndIcon) {
  InstalledTree tree;
  ASSERT_EQ(tree.result().exit_code, 0) << tree.result().err;
  test_support::ProcessResult validated =
      install_test::RunSystemProgram(tree.dir(), {"desktop-file-validate", tree.Path(kEntryPath)});
  ASSERT_NE(validated.exit_code, 127) << "desktop-file-validate is not installed";
  EXPECT_EQ(validated.exit_code, 0);
  EXPECT_EQ(validated.out + validated.err, "");

  std::map<std::string, std::string> keys = EntryKeys(test_support::ReadFile(tree.Path(kEntryPath)));
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "Glyphcraft");
  EXPECT_EQ(keys["Terminal"], "false");
  // Glyphcraft takes no arguments: the window is a setting.
  EXPECT_EQ(keys["Exec"], "env GLYPHCRAFT_FRONT=window " + tree.prefix() + "/bin/glyphcraft");
  EXPECT_EQ(keys["Icon"], "glyphcraft");
  EXPECT_TRUE(test_support::FileExists(
      tree.Path("share/icons/hicolor/64x64/apps/" + keys["Icon"] + ".png")));
}

#if GLYPHCRAFT_X_TESTS
TEST(DesktopEntry, ItsCommandStartsGlyphcraftInItsWindow) {
  InstalledTree tree;
  ASSERT_EQ(tree.result().exit_code, 0) << tree.result().err;
  std::vector<std::string> command =
      Words(EntryKeys(test_support::ReadFile(tree.Path(kEntryPath)))["Exec"]);
  ASSERT_GE(command.size(), 2u);

  window_test::XServer server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  window_test::XClient x(server.display());
  ASSERT_TRUE(x.connected());
  // The front the session would pick otherwise cannot run: only the entry's own setting starts
  // the window.
  window_test::Settings settings = {{"GLYPHCRAFT_FRONT", "script:" + tree.dir().File("no-script")}};
  // Under AddressSanitizer, what SDL's GL driver leaves behind is no leak of Glyphcraft's.
  if (const char* asan = std::getenv("ASAN_OPTIONS")) {
    settings.push_back({"ASAN_OPTIONS", std::string(asan) + ":detect_leaks=0"});
  }
  const std::string output = tree.dir().File("output");
  window_test::WindowProcess glyphcraft(
      command[0], std::vector<std::string>(command.begin() + 1, command.end()), server.display(),
      tree.dir().File("adapter"), output, settings);
  unsigned long window = x.WaitForWindow("Glyphcraft");
  ASSERT_NE(window, 0u) << window_test::ReadText(output);
  x.Focus(window);

  // Closing the window asks the quit dialog; Enter takes its Yes.
  x.AskToClose(window);
  auto screen = [&] {
    platform::Adapter adapter(tree.dir().File("adapter"), platform::Adapter::Access::kShared);
    return platform::ScreenDump(adapter, 1, 1);
  };
  ASSERT_TRUE(window_test::Eventually([&] { return screen().find("Are you sure") != std::string::npos; }))
      << screen();
  ASSERT_EQ(window_test::Xdotool(server.display(), {"key", "Return"}), 0);
  EXPECT_EQ(glyphcraft.WaitForExit(10000), 0) << window_test::ReadText(output);
  EXPECT_NE(window_test::ReadText(output).find(" Font Name: NONAME"), std::string::npos)
      << window_test::ReadText(output);
}
#endif

#endif

}  // namespace
