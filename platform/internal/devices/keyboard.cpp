#include "platform/internal/devices/keyboard.h"

namespace platform {

void Keyboard::Push(KeyPair key) {
  host_queue_.push_back(key);
  Refill();
}

void Keyboard::Refill() {
  while (count_ < kCapacity && !host_queue_.empty()) {
    ring_[(head_ + count_) % kCapacity] = host_queue_.front();
    host_queue_.pop_front();
    ++count_;
  }
}

KeyPair Keyboard::ReadPair() {
  KeyPair key = ring_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  Refill();
  return key;
}

uint8_t Keyboard::ReadCode() {
  if (pending_scan_) {
    pending_scan_ = false;
    return scan_;
  }
  KeyPair key = ReadPair();
  // The classic read gives the grey keys, stored with E0h, and the enhanced-only keys, stored with
  // F0h, as extended keys; E0h and F0h with scan code 0 are characters typed with Alt.
  if ((key.ascii == 0xE0 || key.ascii == 0xF0) && key.scan != 0) key.ascii = 0;
  if (key.ascii == 0) {
    pending_scan_ = true;
    scan_ = key.scan;
  }
  return key.ascii;
}

}  // namespace platform
