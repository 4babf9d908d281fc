#pragma once
// The terminal's pen for the PC's attribute bytes: the sequences that change only what differs
// from what the pen draws now. The colours are the VGA's own where the terminal takes direct
// colour, the nearest of the 256-colour palette's fixed part where it has 256, else the
// terminal's 16 or 8 (bold for the bright foregrounds on 8), or none at all (bold and reverse).
// In each, text and background that differ on the VGA differ on the terminal too.
#include <cstdint>
#include <string>

namespace platform {

// What the terminal offers, with the sequences the pen sends for it.
struct TerminalLook {
  enum class Colours { kNone, kEight, kSixteen, k256, kDirect };
  Colours colours = Colours::kNone;
  // With kEight: whether bold shows the bright colour, as on the Linux console; elsewhere it may
  // only thicken the strokes.
  bool bold_is_bright = false;
  std::string reset;  // every attribute off, the terminal's own colours
  std::string bold, blink, reverse;
  // By PC colour number: the foreground and background sequences (unused with kNone; with
  // kEight the bright foregrounds are their dark ones, drawn bold).
  std::string foregrounds[16];
  std::string backgrounds[8];
};

// The palette index (16 to 255) of the 256-colour palette's fixed colour cube and grey ramp
// nearest to `rgb` (0xRRGGBB); the first 16 are the terminal's own palette, and left out.
int Nearest256Colour(uint32_t rgb);

// The index of the terminal's palette that PC colour `colour` (0 to 15) is drawn in: of its own 8
// (the bright ones as the dark, drawn bold) or 16, in their order (red 1, blue 4), or the nearest
// of the 256. -1 for direct colour, which takes the VGA's own, and for none.
int TerminalColourIndex(TerminalLook::Colours colours, int colour);

class TerminalPen {
 public:
  explicit TerminalPen(const TerminalLook& look) : look_(look) {}

  // Appends to `out` what takes the pen to `attribute` from what it draws now.
  void Take(uint8_t attribute, std::string& out);
  // The terminal's pen is not known (the screen was cleared, or another program drew): the
  // next Take starts from its reset.
  void Forget() { known_ = false; }

 private:
  struct State {
    int foreground = -1;  // index into the look's sequences; -1: the terminal's own
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const State&) const = default;
  };
  State StateOf(uint8_t attribute) const;

  const TerminalLook& look_;
  State state_;
  bool known_ = false;
};

}  // namespace platform
