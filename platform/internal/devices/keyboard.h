#pragma once
// The BIOS keyboard buffer: 15 (ASCII, scan) pairs. Host keys beyond that wait in a queue of
// their own and move in as room frees up, so no key is ever lost.
#include <array>
#include <cstdint>
#include <deque>

#include "platform/internal/internals.h"

namespace platform {

struct KeyPair {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  bool operator==(const KeyPair&) const = default;
};

class Keyboard {
 public:
  static constexpr int kCapacity = 15;

  // Host side: a key from the front.
  void Push(KeyPair key);
  bool HasQueued() const { return pending_scan_ || count_ > 0 || !host_queue_.empty(); }

  // Program side, as a DOS runtime reads keys: ASCII code, or 0 and then the scan code.
  bool KeyPressed() const { return pending_scan_ || count_ > 0; }
  // Only when KeyPressed().
  uint8_t ReadCode();
  // The whole pair of the next key, as int 16h AH=00h returns it. Only when KeyPressed() and
  // no scan code of an extended key is still to be read.
  KeyPair ReadPair();

 private:
  void Refill();

  std::array<KeyPair, kCapacity> ring_{};
  int head_ = 0;
  int count_ = 0;
  std::deque<KeyPair> host_queue_;
  bool pending_scan_ = false;
  uint8_t scan_ = 0;
};

}  // namespace platform
