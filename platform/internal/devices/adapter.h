#pragma once
// The VGA adapter as a shared file: text video memory, font block 0 and the BIOS cursor state of
// page 0. Every program and tool maps the same file, so what one loads the next one sees.
#include <cstdint>
#include <string>

#include "platform/internal/internals.h"

namespace platform {

namespace adapter_layout {
inline constexpr char kMagic[8] = {'G', 'C', 'V', 'G', 'A', '0', '0', '1'};
inline constexpr int kGenerationOffset = 8;
inline constexpr int kModeOffset = 12;
inline constexpr int kCursorColumnOffset = 13;
inline constexpr int kCursorRowOffset = 14;
inline constexpr int kCursorShapeOffset = 16;
inline constexpr int kVideoOffset = 64;
inline constexpr int kVideoBytes = 32768;
inline constexpr int kFontOffset = kVideoOffset + kVideoBytes;  // 32,832
inline constexpr int kFontSlotBytes = 32;
inline constexpr int kFontBytes = 256 * kFontSlotBytes;
inline constexpr int kFileBytes = kFontOffset + kFontBytes;  // 41,024
}  // namespace adapter_layout

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenBytes = kScreenColumns * kScreenRows * 2;  // the visible page, 4000
inline constexpr uint16_t kCursorUnderline = 0x0607;
inline constexpr uint16_t kCursorHidden = 0x2000;

// Thrown when the adapter file cannot be used; the message says why and names the file.
struct AdapterError {
  std::string message;
};

class Adapter {
 public:
  enum class Access { kShared, kExclusive };

  // Maps the adapter file at `path`, creating it (and its folder, mode 0700) or re-creating it
  // when it is missing or malformed. kExclusive also takes the one interactive owner's lock.
  Adapter(const std::string& path, Access access);
  ~Adapter();
  Adapter(const Adapter&) = delete;
  Adapter& operator=(const Adapter&) = delete;

  // Where the adapter lives: GLYPHCRAFT_ADAPTER, else $XDG_RUNTIME_DIR/glyphcraft/adapter,
  // else $HOME/.cache/glyphcraft/adapter.
  static std::string DefaultPath();

  const std::string& path() const { return path_; }
  uint8_t* video() { return base_ + adapter_layout::kVideoOffset; }
  const uint8_t* video() const { return base_ + adapter_layout::kVideoOffset; }
  uint8_t* font() { return base_ + adapter_layout::kFontOffset; }
  const uint8_t* font() const { return base_ + adapter_layout::kFontOffset; }
  uint8_t* glyph(uint8_t code) { return font() + adapter_layout::kFontSlotBytes * code; }
  const uint8_t* glyph(uint8_t code) const { return font() + adapter_layout::kFontSlotBytes * code; }

  uint8_t mode() const { return base_[adapter_layout::kModeOffset]; }
  // The cursor of page 0, 0-based.
  uint8_t cursor_column() const { return base_[adapter_layout::kCursorColumnOffset]; }
  uint8_t cursor_row() const { return base_[adapter_layout::kCursorRowOffset]; }
  void SetCursor(uint8_t column, uint8_t row);
  uint16_t cursor_shape() const;
  void SetCursorShape(uint16_t cx);

  // Every writer calls this after it changed anything, so that a front can see it did; a front
  // of any process sleeping in WaitForChange wakes.
  void Touch();
  uint32_t generation() const;
  // Sleeps while the generation is `seen`, until a Touch or WakeWaiters of any process on this
  // adapter, or a signal; it may also return for no reason, so callers look again.
  void WaitForChange(uint32_t seen) const;
  // Wakes every WaitForChange without counting a write: for a waiter that is to stop.
  void WakeWaiters() const;

  // Mode 3: a blank page in attribute 07h, the built-in font for all 256 codes, the cursor at the
  // top left as an underline. The off-screen memory (offset 4000 and up) is kept.
  void SetMode3();

 private:
  void Initialise();

  std::string path_;
  int fd_ = -1;
  uint8_t* base_ = nullptr;
};

}  // namespace platform
