// The terminal's pen: what it sends to go from one attribute byte to the next, by the colours
// the terminal has.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "platform/fronts/terminal_pen.h"
#include "platform/internal/devices/vga_renderer.h"

namespace {

using platform::TerminalLook;
using platform::TerminalPen;

// A look whose sequences name themselves: R reset, B bold, K blink, V reverse, fN and bN the
// foreground and background of PC colour N.
TerminalLook NamedLook(TerminalLook::Colours colours) {
  TerminalLook look;
  look.colours = colours;
  look.reset = "R";
  look.bold = "B";
  look.blink = "K";
  look.reverse = "V";
  for (int colour = 0; colour < 16; ++colour) {
    look.foregrounds[colour] = "f" + std::to_string(colour);
    if (colour < 8) look.backgrounds[colour] = "b" + std::to_string(colour);
  }
  return look;
}

TEST(TerminalPen, SendsOnlyWhatChangesAndResetsToTurnAnAttributeOff) {
  struct Case {
    TerminalLook::Colours colours;
    std::vector<std::pair<uint8_t, std::string>> steps;  // attribute, what the pen sends
  } cases[] = {
      {TerminalLook::Colours::kDirect,
       {{0x1E, "Rf14b1"}, {0x1E, ""}, {0x1F, "f15"}, {0x9F, "K"}, {0x1F, "Rf15b1"},
        {0x4F, "b4"}}},
      {TerminalLook::Colours::kEight,
       {{0x0E, "RBf6b0"}, {0x0F, "f7"}, {0x07, "Rf7b0"}, {0x17, "b1"}}},
      {TerminalLook::Colours::kNone,
       {{0x07, "R"}, {0x17, "V"}, {0x1F, "B"}, {0x0F, "RB"}, {0x70, "RV"}}},
  };
  for (const Case& c : cases) {
    TerminalLook look = NamedLook(c.colours);
    TerminalPen pen(look);
    std::string sent;
    for (const auto& [attribute, expected] : c.steps) {
      sent.clear();
      pen.Take(attribute, sent);
      EXPECT_EQ(sent, expected) << "attribute " << static_cast<int>(attribute);
    }
    // Once the terminal's pen is not known, the next attribute starts from the reset.
    pen.Forget();
    sent.clear();
    pen.Take(c.steps.back().first, sent);
    EXPECT_EQ(sent.substr(0, 1), "R");
  }
}

TEST(TerminalPen, TheVgaColoursHaveDistinctNearestColoursOf256) {
  const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(platform::Nearest256Colour(platform::kVgaPalette[colour]), expected[colour])
        << "colour " << colour;
  }
}

// What a cell shows once the pen has sent its sequences for an attribute: the colour of its text
// and of its background as the terminal draws them (an index of its palette, or the VGA's own),
// the terminal's own two colours where the pen sets none, swapped by reverse.
struct Shown {
  long text = kOwnForeground;
  long background = kOwnBackground;
  static constexpr long kOwnForeground = -1, kOwnBackground = -2;
};

Shown ShownBy(TerminalLook::Colours colours, const std::string& sent) {
  int foreground = -1, background = -1;
  bool reverse = false;
  for (size_t at = 0; at < sent.size();) {
    const char kind = sent[at++];
    size_t digits = at;
    while (digits < sent.size() && std::isdigit(static_cast<unsigned char>(sent[digits]))) {
      ++digits;
    }
    const int number = digits > at ? std::stoi(sent.substr(at, digits - at)) : -1;
    at = digits;
    if (kind == 'R') foreground = background = -1, reverse = false;
    if (kind == 'V') reverse = true;
    if (kind == 'f') foreground = number;
    if (kind == 'b') background = number;
  }
  auto colour = [colours](int pc_colour, long own) -> long {
    if (pc_colour < 0) return own;
    if (colours == TerminalLook::Colours::kDirect) return platform::kVgaPalette[pc_colour];
    return platform::TerminalColourIndex(colours, pc_colour);
  };
  Shown shown{colour(foreground, Shown::kOwnForeground),
              colour(background, Shown::kOwnBackground)};
  if (reverse) std::swap(shown.text, shown.background);
  return shown;
}

// xterm's TERM=xterm once drew light cyan on cyan as bold cyan on cyan: in no mode may a text
// that the VGA shows apart from its background fall into the background's colour.
TEST(TerminalPen, EveryModeDrawsTextAndBackgroundInDifferentColours) {
  for (TerminalLook::Colours colours :
       {TerminalLook::Colours::kNone, TerminalLook::Colours::kEight,
        TerminalLook::Colours::kSixteen, TerminalLook::Colours::k256,
        TerminalLook::Colours::kDirect}) {
    TerminalLook look = NamedLook(colours);
    TerminalPen pen(look);
    for (int attribute = 0; attribute < 256; ++attribute) {
      if ((attribute & 0x0F) == (attribute >> 4 & 0x07)) continue;  // the VGA's own is one colour
      pen.Forget();
      std::string sent;
      pen.Take(static_cast<uint8_t>(attribute), sent);
      const Shown shown = ShownBy(colours, sent);
      EXPECT_NE(shown.text, shown.background)
          << "attribute " << std::hex << attribute << " in mode " << static_cast<int>(colours)
          << ": " << sent;
    }
  }
}

// With 8 colours a bright one on its own dark colour takes another, bold as the bright ones are;
// where bold shows the bright colour (the Linux console) the colours stay the VGA's.
TEST(TerminalPen, EightColoursGiveABrightTextOnItsDarkColourAnotherUnlessBoldIsBright) {
  const struct {
    bool bold_is_bright;
    uint8_t attribute;
    const char* expected;
  } cases[] = {{false, 0x3B, "RBf7b3"}, {false, 0x7F, "RBf0b7"}, {false, 0x08, "RBf7b0"},
               {false, 0x1E, "RBf6b1"}, {true, 0x3B, "RBf3b3"},  {true, 0x7F, "RBf7b7"},
               {true, 0x08, "RBf0b0"},  {true, 0x1E, "RBf6b1"}};
  for (const auto& c : cases) {
    TerminalLook look = NamedLook(TerminalLook::Colours::kEight);
    look.bold_is_bright = c.bold_is_bright;
    TerminalPen pen(look);
    std::string sent;
    pen.Take(c.attribute, sent);
    EXPECT_EQ(sent, c.expected) << "attribute " << static_cast<int>(c.attribute)
                                << (c.bold_is_bright ? " where bold is bright" : "");
  }
}

}  // namespace
