// The speaker through SDL audio, written by SDL's disk audio driver to a file of samples: the
// tone is a square wave of its frequency for at least as long as the program held it (in real
// time a busy machine may hold it longer; the lengths the program asked for are checked in the
// speaker's trace, in virtual time), a click is a pulse, GLYPHCRAFT_SOUND=off opens no device, a
// command-line program sounds too, and so does what comes before the device is open.
#include <sstream>
#include <string>

#include "tests/window/disk_audio.h"
#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

// A click is the speaker's shortest sound: the cone moves out for a millisecond at least.
constexpr int64_t kClickSamples = 48;

class WindowSound : public WindowTest {
 protected:
  Settings DiskAudio() {
    return {{"GLYPHCRAFT_SOUND", "on"}, {"SDL_AUDIODRIVER", "disk"},
            {"SDL_DISKAUDIOFILE", dir().File("sound.raw")}};
  }
  // RAMGLYPH given a missing font file: what it sounded.
  std::vector<Sounding> RamglyphOnAMissingFont() {
    Settings settings = DiskAudio();
    settings.push_back({"GLYPHCRAFT_ADAPTER", adapter()});
    EXPECT_EQ(RunToEnd(test_support::ProgramPath("ramglyph"), {dir().File("NONE.SCR")}, settings),
              255);
    return Soundings(dir().File("sound.raw"));
  }
};

TEST_F(WindowSound, TonesPlayTheirFrequencyForTheirTimeAndAClickIsAPulse) {
  test_support::Run virtual_time;
  virtual_time.program = WINDOW_PROBE;
  virtual_time.args = {"tone"};
  virtual_time.adapter = dir().File("script-adapter");
  virtual_time.trace = dir().File("trace");
  ASSERT_EQ(test_support::RunProcess(virtual_time).exit_code, 0);
  std::istringstream trace(ReadText(virtual_time.trace));
  std::string tones;
  for (std::string line; std::getline(trace, line);) {
    if (line.rfind("tone ", 0) == 0) tones += line + "\n";
  }
  EXPECT_EQ(tones, "tone 800 300\ntone 30 0\ntone 1300 30\n") << "the lengths, in virtual time";

  Start(WINDOW_PROBE, {"tone"}, DiskAudio());
  ASSERT_EQ(process().WaitForExit(10000), 0) << ReadText(output());
  std::vector<Sounding> soundings = Soundings(dir().File("sound.raw"));
  ASSERT_EQ(soundings.size(), 3u);
  EXPECT_NEAR(soundings[0].hz, 800, 20);
  EXPECT_GE(soundings[0].ms(), 297);
  EXPECT_GE(soundings[1].samples, kClickSamples) << "the click";
  EXPECT_NEAR(soundings[2].hz, 1300, 40);
  EXPECT_GE(soundings[2].ms(), 29) << "a signal lasts its 30 ms, whatever the buffers";
}

TEST_F(WindowSound, SoundOffOpensNoDevice) {
  Settings settings = DiskAudio();
  settings[0].second = "off";
  Start(WINDOW_PROBE, {"tone"}, settings);
  ASSERT_EQ(process().WaitForExit(10000), 0);
  EXPECT_FALSE(test_support::FileExists(dir().File("sound.raw")));
}

TEST_F(WindowSound, RamglyphSoundsWithoutAWindow) {
  if (!test_support::FileExists(test_support::ProgramPath("ramglyph"))) {
    GTEST_SKIP() << "RAMGLYPH is not built";
  }
  // The start click, then FATAL with its 1200 Hz tone of 600 ms.
  std::vector<Sounding> soundings = RamglyphOnAMissingFont();
  ASSERT_FALSE(soundings.empty());
  EXPECT_NEAR(soundings.back().hz, 1200, 30);
  EXPECT_GE(soundings.back().ms(), 597) << "all of it, though the process ends right after";
}

TEST_F(WindowSound, TheStartClickSoundsThoughItComesBeforeTheDeviceIsOpen) {
  if (!test_support::FileExists(test_support::ProgramPath("ramglyph"))) {
    GTEST_SKIP() << "RAMGLYPH is not built";
  }
  // Its first call opens the device; the click is over long before the device is open.
  std::vector<Sounding> soundings = RamglyphOnAMissingFont();
  ASSERT_EQ(soundings.size(), 2u);
  EXPECT_GE(soundings[0].samples, kClickSamples) << "the click";
  EXPECT_NEAR(soundings[1].hz, 1200, 30);
}

TEST_F(WindowSound, BadSettingsStopTheProgramWithAClearMessage) {
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {{"GLYPHCRAFT_SOUND", "loud"}, {"GLYPHCRAFT_SCALE", "9"}, {"GLYPHCRAFT_ASPECT", "16:9"}};
  for (const Case& c : cases) {
    WindowProcess probe(WINDOW_PROBE, {}, display(), adapter(), output(), {{c.name, c.value}});
    EXPECT_EQ(probe.WaitForExit(10000), 2) << c.name;
    EXPECT_NE(ReadText(output()).find(std::string(c.name) + "=" + c.value), std::string::npos)
        << ReadText(output());
  }
}

}  // namespace
}  // namespace window_test
