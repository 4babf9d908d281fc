// What the terminal front sends a terminal, byte for byte, on a pseudo-terminal: the modes it
// asks for and gives back, the colours by what the terminal offers, the cursor's shape.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/terminal/pty_program.h"

namespace {

using terminal_test::Occurrences;
using terminal_test::PtyProgram;

std::string TestProgram() {
  char path[4096] = {};
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : "";
}

// The probe `probe` on a terminal `term`; the caller reads on and ends it.
struct Probe {
  Probe(const std::string& probe, const std::string& term, std::vector<std::string> env = {})
      : program(TestProgram(), term, WithProbe(probe, std::move(env))) {}
  static std::vector<std::string> WithProbe(const std::string& probe,
                                            std::vector<std::string> env) {
    env.push_back("TERMINAL_PROBE=" + probe);
    return env;
  }
  PtyProgram program;
};

// The part of `output` before the first occurrence of `part` (all of it when there is none).
std::string Before(const std::string& output, const std::string& part) {
  return output.substr(0, output.find(part));
}

std::string After(const std::string& output, const std::string& part) {
  size_t at = output.rfind(part);
  return at == std::string::npos ? "" : output.substr(at + part.size());
}

// The attributes probe has drawn its cells: the row of the cursor is reached.
bool AttributesDrawn(const std::string& output) {
  return output.find("\x1b[20;10H") != std::string::npos;
}

TEST(TerminalOutput, XtermSendsAltAsAnEscPrefixAndTheKeypadsApplicationFormsUntilTheEnd) {
  Probe probe("attributes", "xterm");
  ASSERT_TRUE(probe.program.ReadUntil(AttributesDrawn)) << probe.program.output();
  kill(probe.program.pid(), SIGTERM);
  ASSERT_EQ(probe.program.ReadToEnd(), 128 + SIGTERM);
  const std::string& output = probe.program.output();
  // The meta modes are saved before the alternate screen and set; the eighth bit is never asked
  // for.
  EXPECT_EQ(Before(output, "\x1b[?1049h"), "\x1b[?1036s\x1b[?1039s\x1b[?1036h\x1b[?1039h");
  EXPECT_EQ(Occurrences(output, "\x1b[?1034h"), 0u);
  EXPECT_NE(output.find("\x1b[?1049h\x1b[22;0;0t\x1b[?1h\x1b="), std::string::npos);
  // At the end: the keypad, the shell's screen, then the meta modes as found.
  EXPECT_NE(output.find("\x1b[?1l\x1b>\x1b[?1049l"), std::string::npos);
  EXPECT_EQ(After(output, "\x1b[?1049l"), "\x1b[23;0;0t\x1b[?1039r\x1b[?1036r");
}

TEST(TerminalOutput, OtherTerminalsGetTheKeypadModeAndNoXtermModes) {
  const std::pair<const char*, const char*> terminals[] = {
      {"rxvt-unicode-256color", "\x1b="},
      {"tmux-256color", "\x1b[?1h\x1b="},
      {"screen", "\x1b[?1h\x1b="},
  };
  for (const auto& [term, keypad] : terminals) {
    SCOPED_TRACE(term);
    Probe probe("attributes", term);
    ASSERT_TRUE(probe.program.ReadUntil(AttributesDrawn)) << probe.program.output();
    kill(probe.program.pid(), SIGTERM);
    ASSERT_EQ(probe.program.ReadToEnd(), 128 + SIGTERM);
    const std::string& output = probe.program.output();
    EXPECT_NE(output.find(std::string("\x1b[?1049h") + keypad), std::string::npos);
    EXPECT_EQ(Occurrences(output, "\x1b[?103"), 0u);
  }
}

TEST(TerminalOutput, ColoursAreTheVgasWhereTheTerminalTakesDirectColourElseItsNearest) {
  struct Case {
    const char* term;
    std::vector<std::string> env;
    // brown, light cyan and light grey foregrounds; a blue background
    std::string brown, light_cyan, light_grey, blue_background;
    std::vector<std::string> backgrounds;  // the forms of every background, or their start
  } cases[] = {
      {"xterm-256color", {"COLORTERM=truecolor"}, "\x1b[38;2;170;85;0m",
       "\x1b[38;2;85;255;255m", "\x1b[38;2;170;170;170m", "\x1b[48;2;0;0;170m", {"\x1b[48;"}},
      {"tmux-256color", {"COLORTERM=24bit"}, "\x1b[38;2;170;85;0m", "\x1b[38;2;85;255;255m",
       "\x1b[38;2;170;170;170m", "\x1b[48;2;0;0;170m", {"\x1b[48;"}},
      {"xterm-256color", {}, "\x1b[38;5;130m", "\x1b[38;5;87m", "\x1b[38;5;248m",
       "\x1b[48;5;19m", {"\x1b[48;"}},
      {"rxvt-unicode", {}, "\x1b[38;5;3m", "\x1b[38;5;14m", "\x1b[38;5;7m", "\x1b[48;5;4m",
       {"\x1b[48;"}},
      // eight colours: the bright foregrounds bold
      {"xterm", {}, "\x1b[33m", "\x1b[1m", "\x1b[37m", "\x1b[44m",
       {"\x1b[40m", "\x1b[41m", "\x1b[42m", "\x1b[43m", "\x1b[44m", "\x1b[45m", "\x1b[46m",
        "\x1b[47m"}},
      // xterm itself has 256 whatever its TERM's entry says; the Linux console has its 8, also
      // when it was started from an xterm.
      {"xterm", {"XTERM_VERSION=XTerm(388)"}, "\x1b[38;5;130m", "\x1b[38;5;87m",
       "\x1b[38;5;248m", "\x1b[48;5;19m", {"\x1b[48;"}},
      {"linux", {"XTERM_VERSION=XTerm(388)"}, "\x1b[33m", "\x1b[1m", "\x1b[37m", "\x1b[44m",
       {"\x1b[40m", "\x1b[41m", "\x1b[42m", "\x1b[43m", "\x1b[44m", "\x1b[45m", "\x1b[46m",
        "\x1b[47m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term + (c.env.empty() ? "" : " " + c.env[0]));
    Probe probe("attributes", c.term, c.env);
    ASSERT_TRUE(probe.program.ReadUntil(AttributesDrawn)) << probe.program.output();
    const std::string& output = probe.program.output();
    for (const std::string& sequence : {c.brown, c.light_cyan, c.light_grey, c.blue_background}) {
      EXPECT_NE(output.find(sequence), std::string::npos) << sequence.substr(1);
    }
    // Only what changes is sent: the probe's 256 attributes in order change the background 16
    // times, and a reset of the attributes (for blink and bold going off) sends it once more.
    size_t backgrounds = 0;
    for (const std::string& form : c.backgrounds) backgrounds += Occurrences(output, form);
    EXPECT_GT(backgrounds, 15u);
    EXPECT_LT(backgrounds, 40u);
  }
}

TEST(TerminalOutput, TheCursorTakesTheBiosShapeAndIsGivenBackAtTheEnd) {
  struct Case {
    const char* term;
    std::string reset;  // empty: the terminal is not known to take cursor shapes
  } cases[] = {{"xterm-256color", "\x1b[2 q"}, {"tmux-256color", "\x1b[2 q"}, {"screen", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    Probe probe("cursor-shapes", c.term);
    PtyProgram& program = probe.program;
    auto shows = [&](const std::string& sequence) {
      size_t from = program.output().size();
      return [from, sequence](const std::string& output) {
        return output.find(sequence, from) != std::string::npos;
      };
    };
    const std::string shown = c.reset.empty() ? "\x1b[?25h" : "\x1b[?25h\x1b[3 q";
    ASSERT_TRUE(program.ReadUntil(shows(shown))) << program.output();  // the usual underline
    for (const auto& [key, sequence] : {std::pair<const char*, const char*>{"b", "\x1b[1 q"},
                                        {"h", "\x1b[?25l"},
                                        {"u", "\x1b[?25h\x1b[3 q"}}) {
      if (c.reset.empty() && std::string(sequence).find(" q") != std::string::npos) continue;
      auto seen = shows(sequence);
      program.Send(key);
      EXPECT_TRUE(program.ReadUntil(seen)) << key;
    }
    program.Send("q");
    ASSERT_EQ(program.ReadToEnd(), 0);
    if (c.reset.empty()) {
      EXPECT_EQ(Occurrences(program.output(), " q"), 0u);
    } else {
      EXPECT_NE(After(program.output(), "\x1b[?1006l").find(c.reset), std::string::npos);
    }
  }
}

}  // namespace
