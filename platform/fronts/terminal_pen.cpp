#include "platform/fronts/terminal_pen.h"

#include "platform/internal/devices/vga_renderer.h"

namespace platform {

int Nearest256Colour(uint32_t rgb) {
  const int wanted[3] = {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                         static_cast<int>(rgb & 0xFF)};
  // The cube's six levels per channel, then the ramp's 24 greys.
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  int best = 16;
  long best_distance = -1;
  for (int index = 16; index < 256; ++index) {
    int have[3];
    if (index < 232) {
      int cube = index - 16;
      have[0] = kLevels[cube / 36];
      have[1] = kLevels[cube / 6 % 6];
      have[2] = kLevels[cube % 6];
    } else {
      have[0] = have[1] = have[2] = 8 + 10 * (index - 232);
    }
    long distance = 0;
    for (int channel = 0; channel < 3; ++channel) {
      long step = wanted[channel] - have[channel];
      distance += step * step;
    }
    if (best_distance < 0 || distance < best_distance) {
      best = index;
      best_distance = distance;
    }
  }
  return best;
}

int TerminalColourIndex(TerminalLook::Colours colours, int colour) {
  // The PC's colour numbers (blue 1, red 4) in the terminal's (red 1, blue 4).
  static constexpr int kPcToTerminal[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  switch (colours) {
    case TerminalLook::Colours::kEight:
      return kPcToTerminal[colour & 7];
    case TerminalLook::Colours::kSixteen:
      return kPcToTerminal[colour & 7] + (colour & 8);
    case TerminalLook::Colours::k256:
      return Nearest256Colour(kVgaPalette[colour]);
    default:
      return -1;
  }
}

TerminalPen::State TerminalPen::StateOf(uint8_t attribute) const {
  int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  State state;
  state.blink = (attribute & 0x80) != 0;
  switch (look_.colours) {
    case TerminalLook::Colours::kNone:
      state.reverse = background != 0;
      state.bold = foreground >= 8;
      break;
    case TerminalLook::Colours::kEight:
      state.bold = foreground >= 8;
      state.foreground = foreground & 7;
      state.background = background;
      // A bright colour on its own dark one (light cyan on cyan, white on grey) would be drawn
      // in the background's colour where bold is no brighter: it takes grey instead, or black on
      // grey, still bold.
      if (!look_.bold_is_bright && foreground >= 8 && state.foreground == background) {
        state.foreground = background == 7 ? 0 : 7;
      }
      break;
    default:
      state.foreground = foreground;
      state.background = background;
      break;
  }
  return state;
}

void TerminalPen::Take(uint8_t attribute, std::string& out) {
  State wanted = StateOf(attribute);
  if (known_ && wanted == state_) return;
  // An attribute is turned off only by the reset of them all.
  if (!known_ || (state_.bold && !wanted.bold) || (state_.blink && !wanted.blink) ||
      (state_.reverse && !wanted.reverse)) {
    out += look_.reset;
    state_ = State{};
    known_ = true;
  }
  if (wanted.bold && !state_.bold) out += look_.bold;
  if (wanted.blink && !state_.blink) out += look_.blink;
  if (wanted.reverse && !state_.reverse) out += look_.reverse;
  if (wanted.foreground >= 0 && wanted.foreground != state_.foreground) {
    out += look_.foregrounds[wanted.foreground];
  }
  if (wanted.background >= 0 && wanted.background != state_.background) {
    out += look_.backgrounds[wanted.background];
  }
  state_ = wanted;
}

}  // namespace platform
