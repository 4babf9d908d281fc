// The script front: key names, virtual time, captures and the end of a script.
#include <gtest/gtest.h>

#include "platform/fronts/script_front.h"
#include "platform/fronts/script_parser.h"
#include "platform/internal/devices/key_table.h"
#include "platform/internal/host/png_image.h"
#include "platform/pc.h"
#include "tests/support/test_support.h"

namespace {

using test_support::ExitCodeOf;
using test_support::TestMachine;

TEST(KeyNames, GiveThePairsOfThePcBios) {
  struct Case {
    const char* name;
    int ascii, scan;
  } cases[] = {
      {"a", 97, 30},      {"A", 65, 30},        {"6", 54, 7},       {"!", 33, 2},
      {"~", 126, 41},     {"#", 35, 4},         {"Enter", 13, 28},  {"Esc", 27, 1},
      {"Tab", 9, 15},     {"S-Tab", 0, 15},     {"Backspace", 8, 14}, {"Space", 32, 57},
      {"Up", 0, 72},      {"Down", 0, 80},      {"Left", 0, 75},    {"Right", 0, 77},
      {"Home", 0, 71},    {"End", 0, 79},       {"PgUp", 0, 73},    {"PgDn", 0, 81},
      {"Ins", 0, 82},     {"Del", 0, 83},       {"F1", 0, 59},      {"F10", 0, 68},
      {"F11", 0, 133},    {"F12", 0, 134},      {"S-F1", 0, 84},    {"C-F10", 0, 103},
      {"A-F9", 0, 112},   {"A-F12", 0, 140},    {"C-y", 25, 21},    {"C-Y", 25, 21},
      {"C-o", 15, 24},    {"C-c", 3, 46},       {"C-2", 0, 3},      {"C-6", 30, 7},
      {"A-m", 0, 50},     {"A-,", 0, 51},       {"A-.", 0, 52},     {"A-/", 0, 53},
      {"A-1", 0, 120},    {"A-=", 0, 131},      {"C-Left", 0, 115}, {"C-Up", 0, 141},
      {"A-Del", 0, 163},  {"S-Up", 0, 72},      {"C-Enter", 10, 28}, {"C-Break", 0, 0},
      {"S-a", 65, 30},    {"C-[", 27, 26},      {"-", 45, 12},      {"C--", 31, 12},
      {"C-z", 26, 44},    {"A-Up", 0, 152},     {"A-Down", 0, 160}, {"A-Left", 0, 155},
      {"A-Right", 0, 157},
  };
  for (const Case& c : cases) {
    std::optional<platform::KeyPair> pair = platform::KeyPairForName(c.name);
    ASSERT_TRUE(pair.has_value()) << c.name;
    EXPECT_EQ(pair->ascii, c.ascii) << c.name;
    EXPECT_EQ(pair->scan, c.scan) << c.name;
  }
  for (const char* name : {"C-1", "C-;", "Foo", "f1", "", "S-", "X-a", "ab"}) {
    EXPECT_FALSE(platform::KeyPairForName(name).has_value()) << name;
  }
}

TEST(ScriptFront, KeysReachTheBufferInOrderAndNoneIsLost) {
  TestMachine m("key F1\nkey a\ntype Hi there, 20 keys!\ncode 0 76\ntype \xe2\x95\x94\ttab\n");
  std::vector<int> expected = {0, 59, 'a'};
  for (char c : std::string("Hi there, 20 keys!")) expected.push_back(c);
  // a typed frame corner comes as its code, a tab as the Tab key
  expected.insert(expected.end(), {0, 76, 201, 9, 't', 'a', 'b'});
  std::vector<int> codes;
  while (codes.size() < expected.size()) codes.push_back(pc::ReadKey());
  EXPECT_EQ(codes, expected);
}

TEST(ScriptFront, RawGreyAndEnhancedPairsAreReadAsExtendedKeys) {
  TestMachine m("code 224 75\ncode 240 51\ncode 224 0\ncode 240 0\ncode 13 224\n");
  std::vector<int> codes;
  for (int i = 0; i < 7; ++i) codes.push_back(pc::ReadKey());
  EXPECT_EQ(codes, (std::vector<int>{0, 75, 0, 51, 224, 240, 13}));
}

TEST(ScriptFront, VirtualTimePassesOneMillisecondPerEmptyPoll) {
  TestMachine m("wait 100\nkey x\nwait 50\n");
  platform::Front& front = m.machine().front();
  int polls = 0;
  while (!pc::KeyPressed()) ++polls;
  EXPECT_EQ(polls, 99);  // the hundredth poll brings the clock to 100 ms and finds the key
  EXPECT_EQ(front.NowMs(), 100u);
  EXPECT_EQ(pc::ReadKey(), 'x');
  pc::Delay(30);
  EXPECT_EQ(front.NowMs(), 130u);
  pc::WaitForInput(5);
  EXPECT_EQ(front.NowMs(), 135u);
  // The script is done once its last wait has passed; the next wait for input ends the run.
  EXPECT_EQ(ExitCodeOf([] { pc::ReadKey(); }), platform::kScriptDoneExitCode);
  EXPECT_EQ(front.NowMs(), 150u);
}

TEST(ScriptFront, PollsThatFindNothingEndTheRunWhenTheScriptIsDone) {
  TestMachine m("key a\n");
  EXPECT_TRUE(pc::KeyPressed());
  platform::MouseRegisters regs;
  regs.ax = 3;
  pc::MouseCall(regs);  // a key is still waiting: the run goes on
  EXPECT_EQ(pc::ReadKey(), 'a');
  EXPECT_EQ(ExitCodeOf([] {
              for (;;) pc::KeyPressed();
            }),
            platform::kScriptDoneExitCode);
}

// A mouse change at the end of the script is something left to give for 100 ms, time for the
// program to read the position and the buttons and act on them.
TEST(ScriptFront, AMouseChangeAtTheEndIsLeftTimeToActOn) {
  TestMachine m("wait 10\nmouse 3 3\ndown left\n");
  platform::Front& front = m.machine().front();
  pc::Delay(10);
  platform::MouseRegisters regs;
  for (int query = 0; query < 3; ++query) {
    regs.ax = 3;
    pc::MouseCall(regs);
  }
  EXPECT_EQ(regs.bx, 1);
  EXPECT_EQ(ExitCodeOf([] {
              for (;;) pc::KeyPressed();
            }),
            platform::kScriptDoneExitCode);
  EXPECT_EQ(front.NowMs(), 110u);
}

TEST(ScriptFront, MouseCommandsMoveTheHostPointerAndPressButtons) {
  TestMachine m("mouse 10 5\ndown left\ndown right\nup left\nwait 10\nmouse 80 25\n");
  platform::MouseRegisters regs;
  regs.ax = 3;
  pc::MouseCall(regs);
  EXPECT_EQ(regs.cx, 72);
  EXPECT_EQ(regs.dx, 32);
  EXPECT_EQ(regs.bx, 2);
  regs = {4, 0, 300, 100};
  pc::MouseCall(regs);  // a position set by the program holds until the pointer moves
  regs.ax = 3;
  pc::MouseCall(regs);
  EXPECT_EQ(regs.cx, 296);
  pc::Delay(10);
  pc::MouseCall(regs);
  EXPECT_EQ(regs.cx, 632);
  EXPECT_EQ(regs.dx, 192);
}

TEST(ScriptFront, CapturesTheScreenThePictureAndTheFont) {
  test_support::TempDir out;
  TestMachine m("dump " + out.File("start.txt") + "\nwait 5\ndump " + out.File("d.txt") +
                "\nshot " + out.File("s.png") + "\nfont " + out.File("f.bin") + "\nwait 300\nshot " +
                out.File("later.png") + "\n");
  pc::GotoXY(3, 2);
  pc::TextColor(14);
  pc::Write("Hi");
  pc::Delay(5);
  test_support::Dump start = test_support::ParseDump(test_support::ReadFile(out.File("start.txt")));
  EXPECT_EQ(start.Char(3, 2), " ");  // taken before the program wrote anything
  test_support::Dump dump = test_support::ParseDump(test_support::ReadFile(out.File("d.txt")));
  EXPECT_EQ(dump.Char(3, 2), "H");
  EXPECT_EQ(dump.Attr(4, 2), 0x0E);
  EXPECT_EQ(dump.cursor, "cursor 5 2 visible");
  EXPECT_EQ(dump.mouse, "mouse 1 1");
  EXPECT_EQ(test_support::ReadFile(out.File("f.bin")).size(), 4096u);
  platform::PngPicture picture;
  std::string error;
  ASSERT_TRUE(platform::ReadPng(out.File("s.png"), picture, error)) << error;
  EXPECT_EQ(picture.width, 720);
  EXPECT_EQ(picture.height, 400);
  // The cursor blinks in virtual time as in the window: on at 5 ms, off at 305 ms (frame 21).
  const int cursor_pixel = (2 - 1) * 16 * 720 + 13 * 720 + (5 - 1) * 9;
  EXPECT_EQ(picture.pixels[cursor_pixel], 0xAAAAAAu);
  pc::Delay(300);
  ASSERT_TRUE(platform::ReadPng(out.File("later.png"), picture, error)) << error;
  EXPECT_EQ(picture.pixels[cursor_pixel], 0u);
}

TEST(ScriptFront, AnUnknownCommandOrKeyNameNamesItsLine) {
  struct Case {
    const char* script;
    const char* where;
  } cases[] = {
      {"# comment\n\nkey a\njump 3\n", ":4: unknown command 'jump'"},
      {"key a\nkey Foo\n", ":2: unknown key name 'Foo'"},
      {"wait soon\n", ":1: wait takes"},
      {"mouse 81 1\n", ":1: mouse takes"},
      {"down thumb\n", ":1: unknown mouse button"},
      {"code 300 1\n", ":1: code takes"},
  };
  for (const Case& c : cases) {
    try {
      TestMachine m(c.script);
      ADD_FAILURE() << c.script;
    } catch (const platform::FrontError& error) {
      EXPECT_NE(error.message.find(c.where), std::string::npos) << error.message;
      EXPECT_EQ(error.exit_code, 2);
    }
  }
}

// What a person writes: a byte-order mark, Windows line ends, tabs or several spaces between the
// words. `type` keeps its text as it is after the one blank that ends the command.
TEST(ScriptParser, TakesTheBlanksAndLineEndsAPersonWrites) {
  using Kind = platform::ScriptCommand::Kind;
  using Keys = std::vector<platform::KeyPair>;
  struct Case {
    const char* script;
    Kind kind;
    Keys keys;
    int a, b;
    const char* path;
  } cases[] = {
      {"\xEF\xBB\xBFkey a\n", Kind::kKeys, {{97, 30}}, 0, 0, ""},
      {"key\tF1\r\n", Kind::kKeys, {{0, 59}}, 0, 0, ""},
      {"\t key  Enter \t\n", Kind::kKeys, {{13, 28}}, 0, 0, ""},
      {"code\t0 \t 76\r\n", Kind::kKeys, {{0, 76}}, 0, 0, ""},
      {"mouse  3\t\t4", Kind::kMouse, {}, 3, 4, ""},
      {"down\tright\r\n", Kind::kButtonDown, {}, 2, 0, ""},
      {"wait \t 20\r\n", Kind::kWait, {}, 20, 0, ""},
      {"dump  out.txt \r\n", Kind::kDump, {}, 0, 0, "out.txt"},
      {"type ab\r\n", Kind::kKeys, {{97, 30}, {98, 48}}, 0, 0, ""},
      {"type\tab", Kind::kKeys, {{97, 30}, {98, 48}}, 0, 0, ""},
      {"type  a \r\n", Kind::kKeys, {{32, 57}, {97, 30}, {32, 57}}, 0, 0, ""},
  };
  for (const Case& c : cases) {
    std::vector<platform::ScriptCommand> commands = platform::ParseScript(c.script, "s");
    ASSERT_EQ(commands.size(), 1u) << c.script;
    const platform::ScriptCommand& command = commands[0];
    EXPECT_EQ(command.kind, c.kind) << c.script;
    ASSERT_EQ(command.keys.size(), c.keys.size()) << c.script;
    for (size_t i = 0; i < c.keys.size(); ++i) {
      EXPECT_EQ(command.keys[i].ascii, c.keys[i].ascii) << c.script << " key " << i;
      EXPECT_EQ(command.keys[i].scan, c.keys[i].scan) << c.script << " key " << i;
    }
    EXPECT_EQ(command.a, c.a) << c.script;
    EXPECT_EQ(command.b, c.b) << c.script;
    EXPECT_EQ(command.path, c.path) << c.script;
  }
}

// A message shows the bytes that do not print as escapes; only the first line's mark is skipped.
TEST(ScriptParser, AMessageShowsUnprintableBytesEscaped) {
  using namespace std::string_literals;
  struct Case {
    std::string script;
    const char* message;
  } cases[] = {
      {"key a\rb\n"s, "s:1: unknown key name 'a\\rb'"},
      {"wait 1\nj\0mp 3\n"s, "s:2: unknown command 'j\\x00mp'"},
      {"key a\n\xEF\xBB\xBFkey b\r\n"s, "s:2: unknown command '\\xEF\\xBB\\xBFkey'"},
      {"down \x7F\tleft\n"s, "s:1: unknown mouse button '\\x7F\\tleft'"},
  };
  for (const Case& c : cases) {
    try {
      platform::ParseScript(c.script, "s");
      ADD_FAILURE() << c.script;
    } catch (const platform::FrontError& error) {
      EXPECT_EQ(error.message, c.message);
      EXPECT_EQ(error.exit_code, 2);
    }
  }
}

}  // namespace
