#pragma once
// What a terminal sends, decoded into PC keys and mouse reports. Fed raw bytes as they arrive;
// knows the xterm family's forms (CSI and SS3 sequences with modifier parameters 2 to 8, the
// rxvt and Linux console function keys, st's editing keys outside keypad mode, modifyOtherKeys
// and CSI u, Esc as the Alt prefix, also before a whole sequence) and
// the mouse in the SGR (1006) and the old X10 encoding. Every key goes through the PC key table,
// so a terminal key gives exactly the pair the BIOS gives for that key.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/internal/devices/key_table.h"
#include "platform/internal/devices/keyboard.h"

namespace platform {

struct TerminalEvent {
  enum class Kind { kKey, kMouse };
  Kind kind = Kind::kKey;
  KeyPair key;          // kKey
  int column = 1;       // kMouse: the cell, 1-based, as the terminal counts it
  int row = 1;
  uint8_t buttons = 0;  // kMouse: the buttons held after the report; 1 left, 2 right, 4 middle
  bool operator==(const TerminalEvent&) const = default;
};

class TerminalInput {
 public:
  // How long a lone Esc, or the start of a sequence, waits for the rest before it counts as
  // typed by itself.
  static constexpr uint32_t kEscapeTimeoutMs = 100;

  // Decodes what `bytes` complete; an unfinished sequence at the end waits for the next call.
  void Feed(std::string_view bytes, std::vector<TerminalEvent>& events);
  // Bytes are waiting for the rest of a sequence.
  bool Undecided() const { return !pending_.empty(); }
  // The rest did not come in time: a lone Esc is the Esc key, Esc and one character is Alt with
  // that key, anything else unfinished is dropped.
  void Expire(std::vector<TerminalEvent>& events);
  // Forgets unfinished bytes and the buttons held.
  void Reset();
  // For a terminal that sends the keypad's Enter as a line feed, the byte of Ctrl+J, in every
  // keypad mode (alacritty): there a line feed is read as keypad Enter, the key it far more
  // likely is.
  void TakeLineFeedAsEnter() { line_feed_is_enter_ = true; }

 private:
  enum class Step { kDone, kNeedMore };

  Step DecodeOne(size_t& at, std::vector<TerminalEvent>& events);
  Step DecodeEscape(size_t& at, std::vector<TerminalEvent>& events);
  // `alt`: an Esc of its own came before the sequence.
  Step DecodeCsi(size_t& at, bool alt, std::vector<TerminalEvent>& events);
  Step DecodeSs3(size_t& at, bool alt, std::vector<TerminalEvent>& events);
  Step DecodeX10Mouse(size_t& at, std::vector<TerminalEvent>& events);
  void MouseReport(int code, int column, int row, bool release, bool sgr,
                   std::vector<TerminalEvent>& events);

  std::string pending_;
  bool line_feed_is_enter_ = false;
  uint8_t buttons_ = 0;
};

}  // namespace platform
