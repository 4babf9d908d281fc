// The speaker through SDL audio, written by SDL's disk audio driver to a file of samples: the
// tone is a square wave of its frequency for as long as the program says, a click is a short
// pulse, GLYPHCRAFT_SOUND=off opens no device, a command-line program sounds too, and so does
// what comes before the device is open.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

struct Sounding {
  double hz = 0;
  double ms = 0;
};

// The stretches of non-silent 16-bit samples at 48 kHz in the disk driver's file, each with the
// frequency of its square wave (two level changes a period).
std::vector<Sounding> Soundings(const std::string& path) {
  std::string data = ReadText(path);
  std::vector<int16_t> samples(data.size() / 2);
  std::memcpy(samples.data(), data.data(), samples.size() * 2);
  std::vector<Sounding> found;
  size_t at = 0;
  while (at < samples.size()) {
    while (at < samples.size() && samples[at] == 0) ++at;
    size_t start = at, changes = 0;
    while (at < samples.size() && samples[at] != 0) {
      if (at > start && (samples[at] > 0) != (samples[at - 1] > 0)) ++changes;
      ++at;
    }
    if (at > start) {
      double seconds = static_cast<double>(at - start) / 48000;
      found.push_back({changes / 2.0 / seconds, seconds * 1000});
    }
  }
  return found;
}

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
  Start(WINDOW_PROBE, {"tone"}, DiskAudio());
  ASSERT_EQ(process().WaitForExit(10000), 0) << ReadText(output());
  std::vector<Sounding> soundings = Soundings(dir().File("sound.raw"));
  ASSERT_EQ(soundings.size(), 3u);
  // A tone is never shorter than the program said; a busy machine may make its delay longer.
  EXPECT_NEAR(soundings[0].hz, 800, 20);
  EXPECT_GE(soundings[0].ms, 297);
  EXPECT_LE(soundings[0].ms, 340);
  EXPECT_GT(soundings[1].ms, 0);
  EXPECT_LT(soundings[1].ms, 5) << "the click";
  EXPECT_NEAR(soundings[2].hz, 1300, 40);
  EXPECT_GE(soundings[2].ms, 29) << "a signal lasts its 30 ms, whatever the buffers";
  EXPECT_LE(soundings[2].ms, 45);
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
  EXPECT_GE(soundings.back().ms, 597) << "all of it, though the process ends right after";
  EXPECT_LE(soundings.back().ms, 650);
}

TEST_F(WindowSound, TheStartClickSoundsThoughItComesBeforeTheDeviceIsOpen) {
  if (!test_support::FileExists(test_support::ProgramPath("ramglyph"))) {
    GTEST_SKIP() << "RAMGLYPH is not built";
  }
  // Its first call opens the device; the click is over long before the device is open.
  std::vector<Sounding> soundings = RamglyphOnAMissingFont();
  ASSERT_EQ(soundings.size(), 2u);
  EXPECT_GT(soundings[0].ms, 0);
  EXPECT_LT(soundings[0].ms, 5) << "the click";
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
