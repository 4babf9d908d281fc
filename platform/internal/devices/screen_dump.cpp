/*
 * Turns the adapter's text page into readable text and its font into raw bytes, without changing
 * either.
 */
#include "platform/internal/devices/screen_dump.h"

#include <cstdio>

#include "platform/internal/devices/adapter.h"
#include "platform/internal/host/cp437.h"

namespace platform {

std::string ScreenDump(const Adapter& adapter, int mouse_column, int mouse_row) {
  const uint8_t* page = adapter.video();
  std::string dump;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      uint8_t code = page[2 * (row * kScreenColumns + column)];
      // Codes 0 and 255 come out as a plain space, so blank cells read alike whichever code holds
      // them.
      dump += code == 0 || code == 255 ? " " : Utf8(kCp437ToUnicode[code]);
    }
    dump += '\n';
  }
  dump += '\n';
  static const char kHex[] = "0123456789abcdef";
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      uint8_t attribute = page[2 * (row * kScreenColumns + column) + 1];
      // High digit first, with no separator: attribute 1Fh adds "1f", and a row is 160 digits.
      dump += kHex[attribute >> 4];
      dump += kHex[attribute & 15];
    }
    dump += '\n';
  }
  // A position off the screen is shown as the BIOS holds it; nothing draws a cursor there.
  const bool on_screen =
      adapter.cursor_column() < kScreenColumns && adapter.cursor_row() < kScreenRows;
  const bool visible = on_screen && (adapter.cursor_shape() & kCursorHidden) == 0;
  char tail[96];
  // The adapter counts the cursor from 0, so it gets + 1 here; the mouse cell is printed as passed
  // in.
  std::snprintf(tail, sizeof tail, "cursor %d %d %s\nmouse %d %d\n", adapter.cursor_column() + 1,
                adapter.cursor_row() + 1, visible ? "visible" : "hidden", mouse_column, mouse_row);
  return dump + tail;
}

std::string FontDump(const Adapter& adapter) {
  std::string rows;
  for (int code = 0; code < 256; ++code) {
    // The explicit length keeps zero bytes, which a C-string append would stop at.
    rows.append(reinterpret_cast<const char*>(adapter.glyph(static_cast<uint8_t>(code))), 16);
  }
  return rows;
}

}  // namespace platform
