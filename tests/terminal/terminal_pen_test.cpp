// The terminal's pen: what it sends to go from one attribute byte to the next, by the colours
// the terminal has.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/fronts/terminal_pen.h"
#include "platform/internal/vga_renderer.h"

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

}  // namespace
