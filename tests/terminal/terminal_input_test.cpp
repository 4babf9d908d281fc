// The terminal's bytes decoded into PC keys and mouse reports, as tables of byte strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fronts/terminal_input.h"
#include "platform/internal/devices/key_table.h"

namespace {

using platform::KeyPair;
using platform::TerminalEvent;
using platform::TerminalInput;

TerminalEvent Key(int ascii, int scan) {
  return {TerminalEvent::Kind::kKey, {static_cast<uint8_t>(ascii), static_cast<uint8_t>(scan)}};
}

TerminalEvent Mouse(int column, int row, uint8_t buttons) {
  TerminalEvent event;
  event.kind = TerminalEvent::Kind::kMouse;
  event.column = column;
  event.row = row;
  event.buttons = buttons;
  return event;
}

std::string Describe(const std::vector<TerminalEvent>& events) {
  std::string text;
  for (const TerminalEvent& e : events) {
    if (e.kind == TerminalEvent::Kind::kKey) {
      text += "key " + std::to_string(e.key.ascii) + "/" + std::to_string(e.key.scan) + "; ";
    } else {
      text += "mouse " + std::to_string(e.column) + "," + std::to_string(e.row) + " buttons " +
              std::to_string(e.buttons) + "; ";
    }
  }
  return text;
}

std::vector<TerminalEvent> Decode(const std::string& bytes) {
  TerminalInput input;
  std::vector<TerminalEvent> events;
  input.Feed(bytes, events);
  EXPECT_FALSE(input.Undecided()) << "bytes left undecided";
  return events;
}

std::string Printable(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      text += "ESC";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      text += hex;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

struct KeyCase {
  std::string bytes;
  int ascii, scan;
};

TEST(TerminalInput, BytesAndSequencesGiveTheBiosPairs) {
  const KeyCase cases[] = {
      // Printable characters and the keys whose ASCII code a terminal sends.
      {"a", 97, 30}, {"A", 65, 30}, {"!", 33, 2}, {" ", 32, 57}, {"~", 126, 41},
      {"\r", 13, 28}, {"\t", 9, 15}, {"\x7f", 8, 14}, {"\x08", 8, 14},
      // Control characters are keys, never signals or flow control.
      {"\x03", 3, 46}, {"\x1a", 26, 44}, {"\x13", 19, 31}, {"\x11", 17, 16},
      {std::string(1, '\0'), 0, 3}, {"\x1e", 30, 7}, {"\x1f", 31, 12}, {"\x1c", 28, 43},
      {"\x1d", 29, 27}, {"\x0a", 10, 36}, {"\x19", 25, 21},
      // Esc first: Alt with letters, digits, punctuation and the named keys.
      {"\x1bm", 0, 50}, {"\x1bM", 0, 50}, {"\x1b,", 0, 51}, {"\x1b.", 0, 52}, {"\x1b/", 0, 53},
      {"\x1b" "1", 0, 120}, {"\x1b=", 0, 131}, {"\x1b;", 0, 39}, {"\x1b\r", 0, 28},
      {"\x1b\x7f", 0, 14}, {"\x1b\t", 0, 165}, {"\x1b\x01", 0, 30},
      // Cursor keys, normal and application form, with modifier parameters.
      {"\x1b[A", 0, 72}, {"\x1bOB", 0, 80}, {"\x1b[C", 0, 77}, {"\x1bOD", 0, 75},
      {"\x1b[1;2A", 0, 72}, {"\x1b[1;5D", 0, 115}, {"\x1b[1;5C", 0, 116}, {"\x1b[1;5A", 0, 141},
      {"\x1b[1;5B", 0, 145}, {"\x1b[1;3A", 0, 152}, {"\x1b[1;3D", 0, 155}, {"\x1b[1;6C", 0, 116},
      {"\x1b[1;7C", 0, 157}, {"\x1b[1;8C", 0, 157}, {"\x1b[1;4C", 0, 157},
      // Alt with the cursor keys in the SS3 form with a modifier.
      {"\x1bO3A", 0, 152}, {"\x1bO3B", 0, 160}, {"\x1bO3D", 0, 155}, {"\x1bO3C", 0, 157},
      // rxvt's Shift and Ctrl forms.
      {"\x1b[a", 0, 72}, {"\x1b[d", 0, 75}, {"\x1bOa", 0, 141}, {"\x1bOb", 0, 145},
      {"\x1bOc", 0, 116}, {"\x1bOd", 0, 115},
      // The keypad's 5 with Num Lock off: xterm, its application mode, the Linux console.
      {"\x1b[E", 0, 76}, {"\x1bOE", 0, 76}, {"\x1b[G", 0, 76}, {"\x1b[1;5E", 0, 143},
      // Home, End, PgUp, PgDn, Ins, Del in their xterm, vt220 and rxvt forms.
      {"\x1b[H", 0, 71}, {"\x1bOH", 0, 71}, {"\x1b[1~", 0, 71}, {"\x1b[7~", 0, 71},
      {"\x1b[F", 0, 79}, {"\x1bOF", 0, 79}, {"\x1b[4~", 0, 79}, {"\x1b[8~", 0, 79},
      {"\x1b[1;5H", 0, 119}, {"\x1b[1;5F", 0, 117}, {"\x1b[1;3H", 0, 151},
      {"\x1b[2~", 0, 82}, {"\x1b[3~", 0, 83}, {"\x1b[5~", 0, 73}, {"\x1b[6~", 0, 81},
      {"\x1b[2;5~", 0, 146}, {"\x1b[3;5~", 0, 147}, {"\x1b[3;3~", 0, 163},
      {"\x1b[5;5~", 0, 132}, {"\x1b[6;5~", 0, 118}, {"\x1b[6;3~", 0, 161},
      {"\x1b[2$", 0, 82}, {"\x1b[3^", 0, 147},
      // Function keys: SS3, vt220, Linux console, and every modifier.
      {"\x1bOP", 0, 59}, {"\x1bOQ", 0, 60}, {"\x1bOR", 0, 61}, {"\x1bOS", 0, 62},
      {"\x1b[11~", 0, 59}, {"\x1b[14~", 0, 62}, {"\x1b[15~", 0, 63}, {"\x1b[17~", 0, 64},
      {"\x1b[18~", 0, 65}, {"\x1b[19~", 0, 66}, {"\x1b[20~", 0, 67}, {"\x1b[21~", 0, 68},
      {"\x1b[23~", 0, 133}, {"\x1b[24~", 0, 134}, {"\x1b[[A", 0, 59}, {"\x1b[[E", 0, 63},
      {"\x1b[1;2P", 0, 84}, {"\x1b[1;5P", 0, 94}, {"\x1b[1;3P", 0, 104}, {"\x1bO2P", 0, 84},
      {"\x1b[1;2S", 0, 87}, {"\x1b[15;2~", 0, 88}, {"\x1b[21;5~", 0, 103},
      {"\x1b[20;3~", 0, 112}, {"\x1b[21;3~", 0, 113}, {"\x1b[23;2~", 0, 135},
      {"\x1b[24;2~", 0, 136}, {"\x1b[23;5~", 0, 137}, {"\x1b[24;5~", 0, 138},
      {"\x1b[23;3~", 0, 139}, {"\x1b[24;3~", 0, 140}, {"\x1b[1;6P", 0, 94}, {"\x1b[1;7P", 0, 104},
      {"\x1b[11^", 0, 94},
      {"\x1b[Z", 0, 15},
      // modifyOtherKeys and CSI u report what the plain forms cannot.
      {"\x1b[27;5;13~", 10, 28}, {"\x1b[13;5u", 10, 28}, {"\x1b[9;5u", 0, 148},
      {"\x1b[97;3u", 0, 30}, {"\x1b[99;5u", 3, 46}, {"\x1b[50;5u", 0, 3}, {"\x1b[27u", 27, 1},
      // Keypad in application mode types its characters.
      {"\x1bOM", 13, 28}, {"\x1bOp", 48, 11}, {"\x1bOy", 57, 10}, {"\x1bOk", 43, 13},
      // Characters beyond ASCII: their code page 437 code with scan code 0.
      {"\xc3\xa9", 130, 0}, {"\xe2\x95\x94", 201, 0}, {"\xc2\xa3", 156, 0},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Describe(Decode(c.bytes)), Describe({Key(c.ascii, c.scan)})) << Printable(c.bytes);
  }
}

TEST(TerminalInput, EveryModifiedCursorAndFunctionKeyMapsThroughTheKeyTable) {
  struct Form {
    const char* name;
    std::string plain, modified;  // %d: the modifier parameter
  } forms[] = {
      {"Up", "\x1b[A", "\x1b[1;%dA"},     {"Down", "\x1b[B", "\x1b[1;%dB"},
      {"Right", "\x1b[C", "\x1b[1;%dC"},  {"Left", "\x1b[D", "\x1b[1;%dD"},
      {"Home", "\x1b[H", "\x1b[1;%dH"},   {"End", "\x1b[F", "\x1b[1;%dF"},
      {"Ins", "\x1b[2~", "\x1b[2;%d~"},   {"Del", "\x1b[3~", "\x1b[3;%d~"},
      {"PgUp", "\x1b[5~", "\x1b[5;%d~"},  {"PgDn", "\x1b[6~", "\x1b[6;%d~"},
      {"F1", "\x1bOP", "\x1b[1;%dP"},     {"F2", "\x1bOQ", "\x1b[1;%dQ"},
      {"F3", "\x1bOR", "\x1b[1;%dR"},     {"F4", "\x1bOS", "\x1b[1;%dS"},
      {"F5", "\x1b[15~", "\x1b[15;%d~"},  {"F6", "\x1b[17~", "\x1b[17;%d~"},
      {"F7", "\x1b[18~", "\x1b[18;%d~"},  {"F8", "\x1b[19~", "\x1b[19;%d~"},
      {"F9", "\x1b[20~", "\x1b[20;%d~"},  {"F10", "\x1b[21~", "\x1b[21;%d~"},
      {"F11", "\x1b[23~", "\x1b[23;%d~"}, {"F12", "\x1b[24~", "\x1b[24;%d~"},
  };
  // Parameter 1 + Shift 1, Alt 2, Ctrl 4; with several held, Alt wins over Ctrl over Shift.
  struct Held {
    int parameter;
    const char* prefix;
  } helds[] = {{2, "S-"}, {3, "A-"}, {4, "A-"}, {5, "C-"}, {6, "C-"}, {7, "A-"}, {8, "A-"}};
  for (const Form& form : forms) {
    std::optional<KeyPair> plain = platform::KeyPairForName(form.name);
    ASSERT_TRUE(plain.has_value()) << form.name;
    EXPECT_EQ(Describe(Decode(form.plain)), Describe({Key(plain->ascii, plain->scan)}))
        << form.name;
    for (const Held& held : helds) {
      char bytes[32];
      std::snprintf(bytes, sizeof bytes, form.modified.c_str(), held.parameter);
      std::optional<KeyPair> pair = platform::KeyPairForName(std::string(held.prefix) + form.name);
      ASSERT_TRUE(pair.has_value()) << held.prefix << form.name;
      EXPECT_EQ(Describe(Decode(bytes)), Describe({Key(pair->ascii, pair->scan)}))
          << Printable(bytes);
    }
  }
}

TEST(TerminalInput, AnEscBeforeAWholeSequenceIsAltWithThatKey) {
  // rxvt's forms: Alt with the cursor keys, the function keys, Home and the keypad.
  const KeyCase cases[] = {
      {"\x1b\x1b[A", 0, 152},    {"\x1b\x1b[B", 0, 160},   {"\x1b\x1b[C", 0, 157},
      {"\x1b\x1b[D", 0, 155},    {"\x1b\x1b[21~", 0, 113}, {"\x1b\x1b[11~", 0, 104},
      {"\x1b\x1b[24~", 0, 140},  {"\x1b\x1b[7~", 0, 151},  {"\x1b\x1b[3~", 0, 163},
      {"\x1b\x1bOP", 0, 104},    {"\x1b\x1bOA", 0, 152},   {"\x1b\x1b[a", 0, 152},
      {"\x1b\x1bOa", 0, 152},    {"\x1b\x1b[Z", 0, 165},   {"\x1b\x1b[2$", 0, 162},
      {"\x1b\x1b[5^", 0, 153},   {"\x1b\x1b[[A", 0, 104},  {"\x1b\x1b[1;5A", 0, 152},
      {"\x1b\x1bOj", 0, 55},     {"\x1b\x1bOm", 0, 74},    {"\x1b\x1bOk", 0, 78},
      {"\x1b\x1bOo", 0, 164},    {"\x1b\x1bOM", 0, 166},   {"\x1b\x1b[97;5u", 0, 30},
      // xterm's keypad in application mode with a modifier parameter.
      {"\x1bO3j", 0, 55},         {"\x1bO5k", 0, 144},       {"\x1bO2M", 13, 28},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Describe(Decode(c.bytes)), Describe({Key(c.ascii, c.scan)})) << Printable(c.bytes);
  }
  // Esc twice before anything else is still Esc twice.
  EXPECT_EQ(Describe(Decode("\x1b\x1bx")), Describe({Key(27, 1), Key(0, 45)}));
}

TEST(TerminalInput, StsEditingKeysOutsideKeypadModeAreThoseKeys) {
  const KeyCase cases[] = {
      {"\x1b[P", 0, 83},  {"\x1b[2K", 0, 83}, {"\x1b[4h", 0, 82}, {"\x1b[4l", 0, 82},
      {"\x1b[L", 0, 146}, {"\x1b[2J", 0, 71}, {"\x1b[K", 0, 79},  {"\x1b[J", 0, 117},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Describe(Decode(c.bytes)), Describe({Key(c.ascii, c.scan)})) << Printable(c.bytes);
  }
}

// alacritty's keypad Enter is a line feed, as Ctrl+J is everywhere: only where the front says
// the terminal sends it so is a line feed Enter.
TEST(TerminalInput, ALineFeedIsEnterOnlyWhereTheTerminalSendsKeypadEnterSo) {
  EXPECT_EQ(Describe(Decode("\n")), Describe({Key(10, 36)}));
  TerminalInput input;
  input.TakeLineFeedAsEnter();
  std::vector<TerminalEvent> events;
  input.Feed("a\n\r", events);
  EXPECT_EQ(Describe(events), Describe({Key(97, 30), Key(13, 28), Key(13, 28)}));
}

TEST(TerminalInput, KeysInOneReadComeOutInOrder) {
  EXPECT_EQ(Describe(Decode("ab\x1b[A\x1b" "x\x1bOPc")),
            Describe({Key(97, 30), Key(98, 48), Key(0, 72), Key(0, 45), Key(0, 59), Key(99, 46)}));
}

TEST(TerminalInput, WhatIsNoKeyGivesNothing) {
  for (const std::string bytes :
       {"\x1b[I", "\x1b[O", "\x1b[?1;2c", "\x1b[200~", "\x1b[99~", "\x1b[>0;95;0c", "\xe2\x82\xac",
        "\xff", "\x80"}) {
    EXPECT_EQ(Describe(Decode(bytes)), "") << Printable(bytes);
  }
  // After an unknown sequence, or a broken character, the next key still comes through.
  EXPECT_EQ(Describe(Decode("\xe2" "ab")), Describe({Key(97, 30), Key(98, 48)}));
  EXPECT_EQ(Describe(Decode("\x1b[1;9Zx\x1b[123;45;6qy")), Describe({Key(0, 15), Key(120, 45), Key(121, 21)}));
}

// Numbers of any length in any place of a sequence: each is held at a bound, so nothing
// overflows and the key or cell they give stays what a bounded number gives.
TEST(TerminalInput, HugeNumbersInSequencesOverflowNothing) {
  const std::string huge = "99999999999999999999";
  const struct {
    std::string bytes;
    std::vector<TerminalEvent> events;
  } cases[] = {
      {"\x1bO" + huge + "A", {Key(0, 152)}},  // a modifier parameter with every bit set: Alt
      {"\x1b\x1bO" + huge + "P", {Key(0, 104)}},
      {"\x1b[1;" + huge + "A", {Key(0, 152)}},
      {"\x1b[" + huge + "~", {}},
      {"\x1b[" + huge + ";" + huge + "u", {}},
      {"\x1b[27;" + huge + ";" + huge + "~", {}},
      {"\x1b[<" + huge + ";" + huge + ";" + huge + "M", {Mouse(100000, 100000, 0)}},
      {"\x1b[<0;" + huge + ";" + huge + "M", {Mouse(100000, 100000, 1)}},
      {"\x1b[M\xff\xff\xff", {Mouse(223, 223, 0)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Printable(c.bytes));
    EXPECT_EQ(Describe(Decode(c.bytes)), Describe(c.events));
    // The same bytes one at a time, as a slow line may bring them, leave nothing behind that
    // keeps the next key from coming through.
    TerminalInput input;
    std::vector<TerminalEvent> events;
    for (char byte : c.bytes) input.Feed(std::string(1, byte), events);
    input.Expire(events);
    events.clear();
    input.Feed("a", events);
    EXPECT_EQ(Describe(events), Describe({Key(97, 30)}));
  }
}

TEST(TerminalInput, AnEscWaitsForTheRestOfItsSequence) {
  struct Case {
    std::vector<std::string> reads;  // fed one after another; time runs out after the last
    std::vector<TerminalEvent> events;
  } cases[] = {
      {{"\x1b"}, {Key(27, 1)}},
      {{"\x1b", "[A"}, {Key(0, 72)}},
      {{"\x1b[", "1;5", "C"}, {Key(0, 116)}},
      {{"\x1b", "m"}, {Key(0, 50)}},
      {{"\x1b["}, {Key(0, 26)}},   // Alt with [
      {{"\x1bO"}, {Key(0, 24)}},   // Alt with O
      {{"\x1b\x1b"}, {Key(27, 1), Key(27, 1)}},
      {{"\x1b\x1b", "[A"}, {Key(0, 152)}},  // rxvt's Alt+Up in two reads
      {{"\x1b\x1b["}, {Key(27, 1), Key(0, 26)}},
      {{"\x1b\x1b\x1b"}, {Key(27, 1), Key(27, 1), Key(27, 1)}},
      {{"\x1b[1;"}, {}},           // a broken sequence is dropped
      {{"\xe2\x95", "\x94"}, {Key(201, 0)}},
      {{"\xe2\x95"}, {}},
      {{"\x1b[<0;1", "0;5M"}, {Mouse(10, 5, 1)}},
      {{"\x1b[M", " *%"}, {Mouse(10, 5, 1)}},
  };
  for (const Case& c : cases) {
    TerminalInput input;
    std::vector<TerminalEvent> events;
    std::string all;
    for (const std::string& bytes : c.reads) {
      input.Feed(bytes, events);
      all += bytes;
    }
    input.Expire(events);
    EXPECT_FALSE(input.Undecided());
    EXPECT_EQ(Describe(events), Describe(c.events)) << Printable(all);
    // Once time has run out, the next byte starts afresh.
    events.clear();
    input.Feed("a", events);
    EXPECT_EQ(Describe(events), Describe({Key(97, 30)})) << Printable(all);
  }
}

TEST(TerminalInput, AnEscAloneIsUndecidedUntilTimeRunsOut) {
  TerminalInput input;
  std::vector<TerminalEvent> events;
  input.Feed("x\x1b", events);
  EXPECT_EQ(Describe(events), Describe({Key(120, 45)}));
  EXPECT_TRUE(input.Undecided());
}

TEST(TerminalInput, MouseReportsGiveCellsAndTheButtonsHeld) {
  struct Case {
    std::string bytes;
    std::vector<TerminalEvent> events;
  } cases[] = {
      // SGR form: press M, release m; 32 is motion, 64 the wheel, 35 motion with none held.
      {"\x1b[<35;10;5M", {Mouse(10, 5, 0)}},
      {"\x1b[<0;10;5M\x1b[<0;10;5m", {Mouse(10, 5, 1), Mouse(10, 5, 0)}},
      {"\x1b[<2;1;1M", {Mouse(1, 1, 2)}},
      {"\x1b[<1;3;4M", {Mouse(3, 4, 4)}},
      {"\x1b[<0;2;2M\x1b[<32;3;2M\x1b[<2;3;2M\x1b[<34;4;2M\x1b[<0;4;2m\x1b[<2;4;2m",
       {Mouse(2, 2, 1), Mouse(3, 2, 1), Mouse(3, 2, 3), Mouse(4, 2, 3), Mouse(4, 2, 2),
        Mouse(4, 2, 0)}},
      {"\x1b[<16;7;8M\x1b[<16;7;8m", {Mouse(7, 8, 1), Mouse(7, 8, 0)}},  // Ctrl held: still left
      {"\x1b[<64;5;6M\x1b[<65;5;7M", {Mouse(5, 6, 0), Mouse(5, 7, 0)}},
      {"\x1b[<0;200;100M", {Mouse(200, 100, 1)}},
      // X10 form: CSI M and three bytes of value + 32; 3 releases whatever was held.
      {"\x1b[M *%", {Mouse(10, 5, 1)}},
      {"\x1b[M *%\x1b[M@+%\x1b[M#+%", {Mouse(10, 5, 1), Mouse(11, 5, 1), Mouse(11, 5, 0)}},
      {"\x1b[M\"!!", {Mouse(1, 1, 2)}},
      {"\x1b[MC\x80\x40", {Mouse(96, 32, 0)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(Decode(c.bytes)), Describe(c.events)) << Printable(c.bytes);
  }
}

TEST(TerminalInput, ResetForgetsTheButtonsHeld) {
  TerminalInput input;
  std::vector<TerminalEvent> events;
  input.Feed("\x1b[<0;4;4M\x1b[", events);
  input.Reset();
  EXPECT_FALSE(input.Undecided());
  events.clear();
  input.Feed("\x1b[<35;5;4M", events);
  EXPECT_EQ(Describe(events), Describe({Mouse(5, 4, 0)}));
}

}  // namespace
