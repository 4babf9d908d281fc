#pragma once
// The Linux virtual console's own font as the mirror of the character generator. On a console
// the program's characters are drawn by the kernel from its font, not from the adapter: the
// shapes the video BIOS loads for codes 33 to 126 also go into that font, at the glyphs the
// console's Unicode map gives the same characters, and a reload of the built-in font puts back
// the console font that was there when the program started.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/internal/internals.h"

namespace platform {

// GLYPHCRAFT_CONSOLE: `on` mirrors into the front's own terminal where it is a virtual console,
// `off` never, a device path into that console whatever the front. A FrontError (exit code 2)
// for any other value, and for a path that is not a Linux virtual console.
struct ConsoleSetting {
  enum class Kind { kOn, kOff, kDevice };
  Kind kind = Kind::kOn;
  std::string device;
};
ConsoleSetting ParseConsoleSetting(const char* value);

// One entry of a console's Unicode map: the glyph that shows a character.
struct UnimapEntry {
  char32_t character = 0;
  uint16_t glyph = 0;
};

// The glyphs of a font of `glyph_count` glyphs that show `character` by `map`; a font without a
// map shows each code at its own position. Entries past the font's glyphs are passed over.
std::vector<uint16_t> GlyphsShowing(std::span<const UnimapEntry> map, char32_t character,
                                    int glyph_count);

class ConsoleFont;

// The mirror `setting` asks for: the console at its device, or the front's own terminal open as
// `terminal_fd` (-1: the front has none) where that is a virtual console. nullptr where there is
// none, or where the console's font cannot be had: that is told in one line on standard error,
// and the program goes on without.
std::unique_ptr<ConsoleFont> OpenConsoleFont(const ConsoleSetting& setting, int terminal_fd);

class ConsoleFont {
 public:
  // The font and map of the console open as `fd`, which the mirror keeps a copy of; nullptr and
  // `why_not` when the console's font cannot be read or is of a shape the 8-dot glyphs cannot go
  // into.
  static std::unique_ptr<ConsoleFont> Read(int fd, std::string& why_not);
  ~ConsoleFont();
  ConsoleFont(const ConsoleFont&) = delete;
  ConsoleFont& operator=(const ConsoleFont&) = delete;

  // The video BIOS's load of `count` shapes of `bytes_per_char` rows from `first_code`. A font
  // taller than the shapes gets blank rows below them, a shorter one their top rows, as a VGA
  // shows 16-row shapes in a 14-row mode.
  void LoadShapes(uint8_t bytes_per_char, uint16_t count, uint16_t first_code, const uint8_t* rows);
  // The font read at start, back on the console.
  void Restore();

 private:
  ConsoleFont() = default;
  // Sets `font_` on the console; a console that refuses is told once and left alone after.
  void Write();

  static constexpr int kRowPitch = 32;  // the rows of a glyph in the kernel's font buffer
  int fd_ = -1;
  unsigned height_ = 0;
  unsigned glyph_count_ = 0;
  std::vector<uint8_t> found_;  // the font at start, kRowPitch bytes a glyph
  std::vector<uint8_t> font_;   // what the console holds now
  std::vector<std::vector<uint16_t>> glyphs_of_code_;  // codes 33 to 126, from the map
  bool refused_ = false;
};

}  // namespace platform
