#include "uikit/frames.h"

#include <optional>
#include <string>

#include "platform/pc.h"
#include "uikit/kit_drawing.h"
#include "uikit/kit_error.h"
#include "uikit/screen.h"

namespace {

constexpr char kFullBlock = static_cast<char>(219);

struct StyleChars {
  char vertical;
  char horizontal;
  char top_left;
  char top_right;
  char bottom_left;
  char bottom_right;
};

constexpr StyleChars Uniform(char c) { return {c, c, c, c, c, c}; }

// The names are matched exactly: "Single" is no style.
std::optional<StyleChars> StyleFor(std::string_view style) {
  if (style == "single" || style == "SINGLE") {
    return StyleChars{'\xB3', '\xC4', '\xDA', '\xBF', '\xC0', '\xD9'};  // │ ─ ┌ ┐ └ ┘
  }
  if (style == "double" || style == "DOUBLE") {
    return StyleChars{'\xBA', '\xCD', '\xC9', '\xBB', '\xC8', '\xBC'};  // ║ ═ ╔ ╗ ╚ ╝
  }
  if (style == "none" || style == "NONE") return Uniform(' ');
  if (style.size() == 1) return Uniform(style[0]);
  return std::nullopt;
}

void SetColours(uint16_t foreground, uint16_t background) {
  CLR_SET(static_cast<uint8_t>(foreground), static_cast<uint8_t>(background));
}

StyleChars LineStyleOrStop(std::string_view style) {
  const std::optional<StyleChars> chars = StyleFor(style);
  if (!chars) {
    KitError("Aka ma to byt ta ciara?", pc::NormalAttr(), MessageEnd::kNoLineBreak, 1);
  }
  return *chars;
}

[[noreturn]] void BadLineGeometry() {
  KitError("Zle hodnoty pre poziciu, alebo velkost ciary!", pc::NormalAttr(),
           MessageEnd::kNoLineBreak, 1);
}

}  // namespace

void BOX_PRT(uint16_t top, uint16_t bottom, uint16_t left, uint16_t right, uint16_t foreground,
             uint16_t background, uint16_t fill, std::string_view style) {
  const std::optional<StyleChars> chars = StyleFor(style);
  if (!chars) {
    KitError("Aky ma to byt ten okraj?", pc::NormalAttr(), MessageEnd::kNoLineBreak, 1);
  }
  if (top < 1 || bottom > 25 || top >= bottom || left < 1 || left >= right || right > 80) {
    constexpr uint8_t kWhiteOnBlack = 0x0F;
    KitError("Pre ramcek nie su zadane hodnoty spravne!", kWhiteOnBlack, MessageEnd::kLineBreak, 1);
  }
  const KeptCursorAndAttribute kept;
  const size_t inner_width = right - left - 1;
  const std::string edge(inner_width, chars->horizontal);
  SetColours(foreground, background);
  WriteAt(left, top, chars->top_left + edge + chars->top_right);
  WriteAt(left, bottom, chars->bottom_left + edge + chars->bottom_right);
  const auto vertical = static_cast<uint8_t>(chars->vertical);
  for (int row = top + 1; row < bottom; ++row) {
    WriteCharAt(left, row, vertical);
    WriteCharAt(right, row, vertical);
  }
  if (fill != kNoFill) {
    pc::TextColor(static_cast<uint8_t>(fill));
    const std::string blocks(inner_width, kFullBlock);
    for (int row = top + 1; row < bottom; ++row) WriteAt(left + 1, row, blocks);
  }
}

void VLN_PRT(uint16_t top, uint16_t bottom, uint16_t column, uint16_t foreground,
             uint16_t background, std::string_view style) {
  const StyleChars chars = LineStyleOrStop(style);
  if (top < 1 || bottom > 25 || top >= bottom || column < 1 || column > 80) BadLineGeometry();
  const KeptCursorAndAttribute kept;
  SetColours(foreground, background);
  for (int row = top; row <= bottom; ++row) {
    WriteCharAt(column, row, static_cast<uint8_t>(chars.vertical));
  }
}

void HLN_PRT(uint16_t left, uint16_t right, uint16_t row, uint16_t foreground,
             uint16_t background, std::string_view style) {
  const StyleChars chars = LineStyleOrStop(style);
  if (left < 1 || right > 80 || row < 1 || row > 25) BadLineGeometry();
  const KeptCursorAndAttribute kept;
  SetColours(foreground, background);
  for (int column = left; column <= right; ++column) {
    WriteCharAt(column, row, static_cast<uint8_t>(chars.horizontal));
  }
}
