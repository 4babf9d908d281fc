// The console mirror's rules in the test's own process: which glyphs take a shape, what
// GLYPHCRAFT_CONSOLE takes, and a terminal that is no console left alone without a word.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/internal/devices/console_font.h"
#include "platform/internal/front/front_error.h"
#include "tests/support/test_support.h"

namespace {

using platform::ConsoleSetting;
using platform::UnimapEntry;

TEST(ConsoleFontMap, GivesEachCharacterTheGlyphsTheMapListsForIt) {
  struct Case {
    const char* what;
    std::vector<UnimapEntry> map;
    char32_t character;
    int glyph_count;
    std::vector<uint16_t> glyphs;
  };
  const std::vector<Case> cases = {
      {"no map: the code's own position", {}, U'A', 256, {65}},
      {"no map, a position past the font", {}, U'~', 100, {}},
      {"the glyph the map gives", {{U'A', 200}, {U'B', 201}}, U'A', 256, {200}},
      {"every glyph the map gives, once each",
       {{U'A', 65}, {U'A', 300}, {U'A', 65}, {U'Å', 143}},
       U'A',
       512,
       {65, 300}},
      {"a character the map lacks", {{U'A', 65}}, U'B', 256, {}},
      {"an entry past the font's glyphs", {{U'A', 300}, {U'A', 7}}, U'A', 256, {7}},
      {"another character on the same glyph does not count", {{U'Ä', 65}}, U'A', 256, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::GlyphsShowing(c.map, c.character, c.glyph_count), c.glyphs) << c.what;
  }
}

TEST(ConsoleFontSetting, TakesOnOffOrAVirtualConsoleAndRefusesAnythingElse) {
  EXPECT_EQ(platform::ParseConsoleSetting(nullptr).kind, ConsoleSetting::Kind::kOn);
  EXPECT_EQ(platform::ParseConsoleSetting("").kind, ConsoleSetting::Kind::kOn);
  EXPECT_EQ(platform::ParseConsoleSetting("on").kind, ConsoleSetting::Kind::kOn);
  EXPECT_EQ(platform::ParseConsoleSetting("off").kind, ConsoleSetting::Kind::kOff);
  test_support::TempDir dir;
  test_support::WriteFile(dir.File("tty1"), "");
  // A regular file, a character device that is no terminal, the serial port, a relative name,
  // a word of its own.
  for (const std::string& value : {dir.File("tty1"), std::string("/dev/null"),
                                  std::string("/dev/ttyS0"), std::string("tty1"),
                                  std::string("yes"), std::string("/dev/tty1x")}) {
    try {
      platform::ParseConsoleSetting(value.c_str());
      ADD_FAILURE() << value << " was taken";
    } catch (const platform::FrontError& error) {
      EXPECT_EQ(error.exit_code, 2);
      EXPECT_NE(error.message.find("GLYPHCRAFT_CONSOLE=" + value), std::string::npos);
      EXPECT_NE(error.message.find("virtual console"), std::string::npos) << error.message;
    }
  }
}

TEST(ConsoleFontSetting, LeavesATerminalThatIsNoConsoleAloneSilently) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::OpenConsoleFont(ConsoleSetting{}, fds[1]), nullptr);
  EXPECT_EQ(platform::OpenConsoleFont(ConsoleSetting{}, -1), nullptr);
  EXPECT_EQ(platform::OpenConsoleFont({ConsoleSetting::Kind::kOff, ""}, fds[1]), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
