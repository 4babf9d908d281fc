#include "platform/internal/bios/video_bios.h"

#include <cstdio>
#include <string>

#include "platform/internal/devices/adapter.h"
#include "platform/internal/devices/console_font.h"
#include "platform/internal/host/builtin_font.h"
#include "platform/internal/trace.h"

namespace platform {
namespace {

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

int CursorOffset(const Adapter& adapter) {
  return 2 * (adapter.cursor_row() * kScreenColumns + adapter.cursor_column());
}

}  // namespace

void VideoBios::SetMode(uint8_t mode) {
  trace_.Line("int10 00 al=" + Hex(mode, 2));
  adapter_.SetMode3();
  if (console_font_ != nullptr) console_font_->Restore();
}

void VideoBios::SetCursorShape(uint16_t cx) {
  trace_.Line("int10 01 cx=" + Hex(cx, 4));
  adapter_.SetCursorShape(cx);
}

CharAttr VideoBios::ReadCharAttr() const {
  // A cursor that another program left far off the screen points past the video memory.
  const int offset = CursorOffset(adapter_);
  if (offset >= adapter_layout::kVideoBytes) return {};
  const uint8_t* cell = adapter_.video() + offset;
  return {cell[0], cell[1]};
}

void VideoBios::WriteCharAttr(uint8_t character, uint8_t attribute, uint16_t count) {
  // A count past the row end goes on in the next row; the page end stops it, nothing scrolls.
  uint8_t* video = adapter_.video();
  for (int offset = CursorOffset(adapter_); count > 0 && offset < kScreenBytes; offset += 2, --count) {
    video[offset] = character;
    video[offset + 1] = attribute;
  }
  adapter_.Touch();
}

void VideoBios::LoadUserShapes(uint8_t bytes_per_char, uint8_t block, uint16_t count,
                               uint16_t first_code, const uint8_t* rows) {
  std::string line = "int10 1100 bh=" + std::to_string(bytes_per_char) +
                     " bl=" + std::to_string(block) + " cx=" + std::to_string(count) +
                     " dx=" + std::to_string(first_code) + " rows=";
  for (int i = 0; i < count * bytes_per_char; ++i) line += Hex(rows[i], 2);
  trace_.Line(line);
  // Only block 0 is on display; the other blocks of the character generator are not kept.
  if ((block & 7) != 0) return;
  for (int i = 0; i < count && first_code + i < 256; ++i) {
    uint8_t* slot = adapter_.glyph(static_cast<uint8_t>(first_code + i));
    for (int r = 0; r < bytes_per_char && r < adapter_layout::kFontSlotBytes; ++r) {
      slot[r] = rows[i * bytes_per_char + r];
    }
  }
  adapter_.Touch();
  if (console_font_ != nullptr) console_font_->LoadShapes(bytes_per_char, count, first_code, rows);
}

const uint8_t* VideoBios::RomFont8x16() {
  trace_.Line("int10 1130 bh=06");
  return kBuiltinFont.data();
}

}  // namespace platform
