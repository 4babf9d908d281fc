#pragma once
// The video BIOS services the programs use (int 10h, page 0), as typed calls on the adapter.
#include <cstdint>

#include "platform/internal/internals.h"
#include "platform/pc_types.h"

namespace platform {

class Adapter;
class ConsoleFont;
class Trace;

class VideoBios {
 public:
  VideoBios(Adapter& adapter, Trace& trace) : adapter_(adapter), trace_(trace) {}

  // AH=00h: only mode 3 exists on this adapter; other modes are taken as 3.
  void SetMode(uint8_t mode);
  // AH=01h: CX as given; bit 13 of CH hides the cursor.
  void SetCursorShape(uint16_t cx);
  // AH=08h and AH=09h at the cursor of page 0; 09h writes `count` cells and leaves the cursor.
  CharAttr ReadCharAttr() const;
  void WriteCharAttr(uint8_t character, uint8_t attribute, uint16_t count);
  // AX=1100h: `count` characters of `bytes_per_char` rows from `first_code` into `block`.
  void LoadUserShapes(uint8_t bytes_per_char, uint8_t block, uint16_t count, uint16_t first_code,
                      const uint8_t* rows);
  // AX=1130h BH=06h: where the ROM's 8x16 font lies, 256 characters of 16 row bytes, as ES:BP
  // points to it.
  const uint8_t* RomFont8x16();

  // The console whose font follows the character generator's from now on; nullptr for none.
  void MirrorInto(ConsoleFont* console_font) { console_font_ = console_font; }

 private:
  Adapter& adapter_;
  Trace& trace_;
  ConsoleFont* console_font_ = nullptr;
};

}  // namespace platform
