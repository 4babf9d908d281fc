// Glyphcraft in a real terminal (a tmux pane): the picture, keys and the mouse compared with the
// script front's dump after the same input, and the terminal left as it was found.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/support/tmux_pane.h"
#include "tests/terminal/probe_programs.h"

namespace {

using terminal_test::PaneSetup;
using terminal_test::PictureOfCapture;
using terminal_test::PictureOfDump;
using terminal_test::TmuxPane;
using terminal_test::WaitUntil;

class TerminalFront : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  }

  // The script front's dump after `script`.
  test_support::Dump ScriptDump(const std::string& script) {
    test_support::Run run;
    run.program = "glyphcraft";
    run.adapter = script_dir_.File("adapter");
    std::remove(run.adapter.c_str());  // every run starts on a fresh adapter, as the pane's does
    run.cwd = script_dir_.path();
    // The pane's input comes once the main screen is up; so does the script's.
    run.script = "wait 500\n" + script + "wait 1000\ndump " + script_dir_.File("dump.txt") + "\n";
    test_support::RunProcess(run);
    return test_support::ParseDump(test_support::ReadFile(script_dir_.File("dump.txt")));
  }

  // Waits until the pane shows `expected`, then compares the whole picture and the cursor.
  void ExpectPane(const TmuxPane& pane, const test_support::Dump& dump, bool eight = false) {
    std::string expected = PictureOfDump(dump, true);
    if (eight) expected = terminal_test::OnEightColours(expected);
    std::string shown;
    WaitUntil([&] {
      shown = PictureOfCapture(pane.Capture(true));
      return shown == expected;
    });
    EXPECT_EQ(terminal_test::PictureDifference(shown, expected), "");
    int column = 0, row = 0;
    char visibility[16] = {};
    ASSERT_EQ(std::sscanf(dump.cursor.c_str(), "cursor %d %d %15s", &column, &row, visibility), 3);
    bool visible = std::string(visibility) == "visible";
    EXPECT_EQ(pane.Format("#{cursor_flag}"), visible ? "1" : "0");
    if (visible) {
      EXPECT_EQ(pane.Format("#{cursor_x} #{cursor_y}"),
                std::to_string(column - 1) + " " + std::to_string(row - 1));
    }
  }

  // Waits for the program to be in its main loop: the main screen is drawn and the first mouse
  // poll has written the mouse's cell on the status line. Keys sent before that open a dialog
  // over a status line that has no mouse fields yet, unlike the script front's picture.
  static bool Started(const TmuxPane& pane) {
    return WaitUntil([&] {
      std::string screen = pane.Capture(false);
      return screen.find("Glyphcraft") != std::string::npos && screen.find("1/ 1") != std::string::npos;
    });
  }

  // The terminal once the program has ended: the shell's screen, modes and cursor as found.
  static void ExpectTerminalAsFound(const TmuxPane& pane) {
    EXPECT_EQ(pane.Format("#{alternate_on}"), "0");
    EXPECT_EQ(pane.Format("#{cursor_flag}"), "1");
    EXPECT_EQ(pane.Format("#{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}"), "000");
    EXPECT_EQ(pane.Format("#{mouse_sgr_flag}"), "0");
    EXPECT_EQ(pane.ModesAfter(), pane.ModesBefore());
  }

  test_support::TempDir script_dir_;
};

// Glyphcraft itself in the pane.
class GlyphcraftInTerminal : public TerminalFront {
 protected:
  void SetUp() override {
    TerminalFront::SetUp();
    if (IsSkipped()) return;
    if (!test_support::FileExists(test_support::ProgramPath("glyphcraft"))) {
      GTEST_SKIP() << "build/glyphcraft is not built";
    }
  }
};

TEST_F(GlyphcraftInTerminal, StartScreenIsTheScriptFrontsOnTerminalsOf16And8Colours) {
  test_support::Dump expected = ScriptDump("");
  for (const char* term : {"tmux-256color", "screen"}) {
    SCOPED_TRACE(term);
    PaneSetup setup;
    setup.term = term;
    TmuxPane pane(setup);
    ASSERT_TRUE(Started(pane)) << pane.Capture(false);
    ExpectPane(pane, expected, std::string(term) == "screen");
    EXPECT_EQ(pane.Format("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}"), "111");
  }
}

TEST_F(GlyphcraftInTerminal, DialogsAreTheScriptFronts) {
  struct Case {
    const char* name;
    const char* script;
    const char* keys;
    const char* shown;  // once the pane shows this text (or the text cursor, for "cursor")…
    const char* then;   // …these keys follow
  } cases[] = {
      {"quit dialog", "key F10\n", "F10", "", ""},
      {"quit dialog closed with a lone Esc", "key F10\nwait 300\nkey Esc\n", "F10",
       "Are you sure", "Escape"},
      {"save dialog with its text cursor", "key F2\n", "F2", "", ""},
      {"save dialog, a name typed", "key F2\nwait 300\ntype Abc\n", "F2", "cursor", "A b c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::Dump expected = ScriptDump(c.script);
    TmuxPane pane(PaneSetup{});
    ASSERT_TRUE(Started(pane));
    pane.Keys(c.keys);
    if (*c.then != '\0') {
      ASSERT_TRUE(WaitUntil([&] {
        return std::string(c.shown) == "cursor"
                   ? pane.Format("#{cursor_flag}") == "1"
                   : pane.Capture(false).find(c.shown) != std::string::npos;
      }));
      pane.Keys(c.then);
    }
    ExpectPane(pane, expected);
  }
}

TEST_F(GlyphcraftInTerminal, ControlKeysAreKeysNotSignalsOrFlowControl) {
  test_support::Dump expected = ScriptDump("key C-c\nkey C-z\nkey C-s\nkey C-q\nkey C-\\\nkey F10\n");
  TmuxPane pane(PaneSetup{});
  ASSERT_TRUE(Started(pane));
  pane.Keys("C-c C-z C-s C-q 'C-\\' F10");
  ExpectPane(pane, expected);
  EXPECT_FALSE(pane.ExitCode().has_value());
}

TEST_F(GlyphcraftInTerminal, AltArrowsAndCtrlZAndCtrlYAreTheScriptFronts) {
  test_support::Dump expected =
      ScriptDump("key Space\nkey A-Up\nkey A-Left\nkey A-Down\nkey A-Right\nkey A-Right\n"
                 "key C-z\nkey C-z\nkey C-y\n");
  TmuxPane pane(PaneSetup{});
  ASSERT_TRUE(Started(pane));
  pane.Keys("Space M-Up M-Left M-Down M-Right M-Right C-z C-z C-y");
  ExpectPane(pane, expected);
}

TEST_F(GlyphcraftInTerminal, MouseMotionAndClicksAreTheScriptFronts) {
  struct Case {
    const char* name;
    const char* script;
    std::vector<std::string> reports;  // what the terminal sends, one write each
  } cases[] = {
      {"pointer moved", "mouse 20 10\n", {"\x1b[<35;20;10M"}},
      {"character Z clicked in the table",
       "mouse 42 3\nwait 100\ndown left\nwait 100\nup left\n",
       {"\x1b[<35;42;3M", "\x1b[<0;42;3M", "\x1b[<0;42;3m"}},
      // as a touchpad's tap sends it: the press and the release in one write
      {"grid pixel clicked in one report of press and release",
       "mouse 11 12\nwait 100\ndown left\nwait 100\nup left\n",
       {"\x1b[<35;11;12M", "\x1b[<0;11;12M\x1b[<0;11;12m"}},
      {"grid pixel clicked and dragged with the old reports",
       "mouse 6 6\nwait 100\ndown left\nwait 100\nmouse 8 6\nwait 100\nup left\n",
       {"\x1b[MC&&", "\x1b[M &&", "\x1b[M@(&", "\x1b[M#(&"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::Dump expected = ScriptDump(c.script);
    TmuxPane pane(PaneSetup{});
    ASSERT_TRUE(Started(pane));
    for (const std::string& report : c.reports) {
      pane.Bytes(report);
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    ExpectPane(pane, expected);
  }
}

TEST_F(GlyphcraftInTerminal, MouseEventsPassedOnByTmuxsOwnMouseOptionAreTheScriptFronts) {
  test_support::Dump expected =
      ScriptDump("mouse 42 3\nwait 100\ndown left\nwait 100\nup left\nwait 100\nmouse 9 12\n");
  TmuxPane pane(PaneSetup{});
  ASSERT_TRUE(Started(pane));
  pane.Tmux("set -g mouse on");
  terminal_test::AttachedClient client(pane);
  ASSERT_TRUE(client.attached());
  // The user's terminal reports the mouse to tmux, which hands it to the pane.
  for (const char* report : {"\x1b[<35;42;3M", "\x1b[<0;42;3M", "\x1b[<0;42;3m", "\x1b[<35;9;12M"}) {
    client.Send(report);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  ExpectPane(pane, expected);
}

TEST_F(GlyphcraftInTerminal, QuitLeavesTheTerminalAsFoundWithTheFontName) {
  TmuxPane pane(PaneSetup{});
  ASSERT_TRUE(Started(pane));
  EXPECT_EQ(pane.Format("#{alternate_on}"), "1");
  pane.Keys("F10");
  ASSERT_TRUE(WaitUntil([&] { return pane.Capture(false).find("Are you sure") != std::string::npos; }));
  pane.Keys("Enter");
  ASSERT_TRUE(WaitUntil([&] { return pane.ExitCode().has_value(); })) << pane.Capture(false);
  EXPECT_EQ(*pane.ExitCode(), 0);
  EXPECT_NE(pane.Capture(false).find(" Font Name: NONAME"), std::string::npos) << pane.Capture(false);
  ExpectTerminalAsFound(pane);
}

// Left to choose its front, Glyphcraft started from a terminal with a DISPLAY that does not answer
// (one left over in an SSH session) runs in the terminal.
TEST_F(GlyphcraftInTerminal, AStaleDisplayLeavesTheChoiceToTheTerminal) {
  PaneSetup setup;
  setup.env = {"GLYPHCRAFT_FRONT=", "DISPLAY=:987", "WAYLAND_DISPLAY="};
  TmuxPane pane(setup);
  ASSERT_TRUE(Started(pane)) << pane.Capture(false);
  pane.Keys("F10");
  ASSERT_TRUE(WaitUntil([&] { return pane.Capture(false).find("Are you sure") != std::string::npos; }));
  pane.Keys("Enter");
  ASSERT_TRUE(WaitUntil([&] { return pane.ExitCode().has_value(); })) << pane.Capture(false);
  EXPECT_EQ(*pane.ExitCode(), 0);
}

TEST_F(GlyphcraftInTerminal, TonesSoundThroughSdlAudio) {
  // SDL's disk driver writes the samples (16 bits, 48 kHz) to a file.
  test_support::TempDir sound;
  PaneSetup setup;
  setup.env = {"GLYPHCRAFT_SOUND=on", "SDL_AUDIODRIVER=disk",
               "SDL_DISKAUDIOFILE=" + sound.File("samples.raw")};
  TmuxPane pane(setup);
  ASSERT_TRUE(Started(pane));
  pane.Keys("F10");  // the quit dialog opens with the low tone, 800 Hz for 30 ms
  ASSERT_TRUE(WaitUntil([&] { return pane.Capture(false).find("Are you sure") != std::string::npos; }));
  pane.Keys("Enter");
  ASSERT_TRUE(WaitUntil([&] { return pane.ExitCode().has_value(); }));
  std::string data = test_support::ReadFile(sound.File("samples.raw"));
  std::vector<int16_t> samples(data.size() / 2);
  std::memcpy(samples.data(), data.data(), samples.size() * 2);
  // The longest stretch of sound, and its frequency from the square wave's level changes.
  size_t longest = 0, longest_changes = 0;
  for (size_t at = 0; at < samples.size();) {
    size_t start = at, changes = 0;
    while (at < samples.size() && samples[at] != 0) {
      if (at > start && (samples[at] > 0) != (samples[at - 1] > 0)) ++changes;
      ++at;
    }
    if (at - start > longest) longest = at - start, longest_changes = changes;
    if (at == start) ++at;
  }
  double seconds = static_cast<double>(longest) / 48000;
  EXPECT_GT(seconds * 1000, 20) << "a tone of 30 ms";
  EXPECT_NEAR(seconds > 0 ? longest_changes / 2.0 / seconds : 0, 800, 50);
}

TEST_F(GlyphcraftInTerminal, SignalsEndTheProgramAndLeaveTheTerminalAsFound) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    TmuxPane pane(PaneSetup{});
    ASSERT_TRUE(Started(pane));
    ASSERT_GT(pane.ProgramPid(), 0);
    kill(pane.ProgramPid(), signal_number);
    ASSERT_TRUE(WaitUntil([&] { return pane.ExitCode().has_value(); })) << pane.Capture(false);
    EXPECT_EQ(*pane.ExitCode(), 128 + signal_number);
    ExpectTerminalAsFound(pane);
  }
}

// The test program itself, run in the pane as one of its probes.
PaneSetup Probe(const std::string& name, const std::string& term = "tmux-256color") {
  PaneSetup setup;
  char path[4096] = {};
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  setup.program = length > 0 ? std::string(path, static_cast<size_t>(length)) : "";
  setup.env = {"TERMINAL_PROBE=" + name};
  setup.term = term;
  return setup;
}

TEST_F(TerminalFront, ErrorsArePrintedOnTheShellsScreenAfterTheTerminalIsRestored) {
  struct Case {
    const char* probe;
    int exit_code;
    std::string text;
  } cases[] = {
      {"run-time-error", 5, "Runtime error 5: "},
      {"kit-error", 1, terminal_test::kKitErrorText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    TmuxPane pane(Probe(c.probe));
    ASSERT_TRUE(WaitUntil([&] { return pane.Format("#{alternate_on}") == "1"; }));
    pane.Keys("x");
    ASSERT_TRUE(WaitUntil([&] { return pane.ExitCode().has_value(); })) << pane.Capture(false);
    EXPECT_EQ(*pane.ExitCode(), c.exit_code);
    EXPECT_NE(pane.Capture(false).find(c.text), std::string::npos) << pane.Capture(false);
    ExpectTerminalAsFound(pane);
  }
}

// The attributes probe's picture in the dump layout.
std::string AttributesProbePicture() {
  std::string text_rows, attribute_rows;
  static const char kHex[] = "0123456789abcdef";
  for (int cell = 0; cell < 80 * 25; ++cell) {
    int attribute = cell < 256 ? cell : 0x07;
    text_rows += cell < 256 ? static_cast<char>(terminal_test::AttributesProbeCharacter(cell)) : ' ';
    attribute_rows += kHex[attribute >> 4];
    attribute_rows += kHex[attribute & 15];
    if (cell % 80 == 79) {
      text_rows += '\n';
      attribute_rows += '\n';
    }
  }
  return text_rows + "\n" + attribute_rows;
}

TEST_F(TerminalFront, EveryAttributeShowsItsColoursAndBlinkOnTerminalsOf16And8Colours) {
  for (const char* term : {"tmux-256color", "screen"}) {
    SCOPED_TRACE(term);
    const std::string expected = std::string(term) == "screen"
                                     ? terminal_test::OnEightColours(AttributesProbePicture())
                                     : AttributesProbePicture();
    TmuxPane pane(Probe("attributes", term));
    std::string shown;
    WaitUntil([&] {
      shown = PictureOfCapture(pane.Capture(true));
      return shown == expected;
    });
    EXPECT_EQ(terminal_test::PictureDifference(shown, expected), "");
    EXPECT_EQ(pane.Format("#{cursor_flag} #{cursor_x} #{cursor_y}"),
              "1 " + std::to_string(terminal_test::kAttributesProbeCursorColumn - 1) + " " +
                  std::to_string(terminal_test::kAttributesProbeCursorRow - 1));
  }
}

// The same picture where the terminal takes direct colour, and on one of 88 colours, which
// draws with its first 16.
TEST_F(TerminalFront, EveryAttributeShowsItsColoursInDirectColourAndOnTerminalsOf88) {
  const std::string expected = AttributesProbePicture();
  const std::pair<const char*, const char*> terminals[] = {
      {"tmux-256color", "COLORTERM=truecolor"},
      {"rxvt-unicode", "COLORTERM="},
  };
  for (const auto& [term, colorterm] : terminals) {
    SCOPED_TRACE(term + std::string(" ") + colorterm);
    PaneSetup setup = Probe("attributes", term);
    setup.env.push_back(colorterm);
    TmuxPane pane(setup);
    std::string shown;
    WaitUntil([&] {
      shown = PictureOfCapture(pane.Capture(true));
      return shown == expected;
    });
    EXPECT_EQ(terminal_test::PictureDifference(shown, expected), "");
  }
}

TEST_F(TerminalFront, WhereItCannotRunTheProgramStopsWithAClearMessage) {
  // Standard input that is no terminal.
  test_support::TempDir dir;
  test_support::Run run;
  run.program = Probe("attributes").program;
  run.adapter = dir.File("adapter");
  run.env = {{"GLYPHCRAFT_FRONT", "terminal"}, {"TERMINAL_PROBE", "attributes"}};
  test_support::ProcessResult result = test_support::RunProcess(run);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("needs standard input and output to be a terminal"), std::string::npos)
      << result.err;

  // A terminal that curses does not know, and one that cannot place the cursor.
  const std::pair<std::string, std::string> terminals[] = {
      {"no-such-terminal", "the terminal type 'no-such-terminal' is not known"},
      {"dumb", "the terminal type 'dumb' cannot place the cursor"},
  };
  for (const auto& [term, message] : terminals) {
    SCOPED_TRACE(term);
    PaneSetup setup = Probe("attributes");
    setup.env.push_back("TERM=" + term);
    TmuxPane pane(setup);
    ASSERT_TRUE(WaitUntil([&] { return pane.ExitCode().has_value(); })) << pane.Capture(false);
    EXPECT_EQ(*pane.ExitCode(), 1);
    EXPECT_NE(pane.Capture(false).find(message), std::string::npos) << pane.Capture(false);
    EXPECT_EQ(pane.ModesAfter(), pane.ModesBefore());
  }
}

TEST_F(GlyphcraftInTerminal, ASmallTerminalAsksForALargerOneUntilResized) {
  test_support::Dump expected = ScriptDump("");
  PaneSetup setup;
  setup.columns = 70;
  setup.rows = 20;
  TmuxPane pane(setup);
  ASSERT_TRUE(WaitUntil([&] {
    return pane.Capture(false).find("at least 80x25 (it is 70x20)") !=
           std::string::npos;
  })) << pane.Capture(false);
  pane.Keys("F10");  // typed with no picture to see: not taken
  pane.Resize(80, 25);
  ExpectPane(pane, expected);
}

TEST_F(GlyphcraftInTerminal, WhatAnotherProcessWritesToTheAdapterShows) {
  TmuxPane pane(PaneSetup{});
  ASSERT_TRUE(Started(pane));
  test_support::Run reset;
  reset.program = "vgactl";
  reset.args = {"reset"};
  reset.adapter = pane.adapter();
  ASSERT_EQ(test_support::RunProcess(reset).exit_code, 0);
  // Mode 3 blanks the page; the mouse cursor stays over the top left cell.
  EXPECT_TRUE(WaitUntil([&] {
    std::string picture = PictureOfCapture(pane.Capture(true));
    return picture.find("Glyphcraft") == std::string::npos &&
           picture.substr(picture.find("\n\n") + 2, 8) == "70070707";
  })) << pane.Capture(false);
}

}  // namespace
