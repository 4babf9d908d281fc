#include "tools/glyphfont/font_form.h"

#include <algorithm>
#include <vector>

#include "platform/internal/builtin_font.h"
#include "platform/internal/cp437.h"
#include "platform/internal/vga_renderer.h"
#include "tools/glyphfont/arguments.h"

namespace glyphfont {

RowBytes BuiltinGlyph(int code) {
  RowBytes rows{};
  std::copy_n(platform::kBuiltinFont.begin() + code * kCellRows, kCellRows, rows.begin());
  return rows;
}

std::vector<char32_t> CharactersOf(const ConsoleFont& font, size_t glyph) {
  if (!font.table.empty()) return font.table[glyph].characters;
  return glyph < kConsoleCodes ? platform::Cp437Characters(static_cast<int>(glyph))
                               : std::vector<char32_t>();
}

ConsoleFont ConsoleFontOf(const Design& design) {
  ConsoleFont font;
  font.glyphs.resize(kConsoleCodes);
  font.origin.resize(kConsoleCodes);
  font.table.resize(kConsoleCodes);
  for (int code = 0; code < kConsoleCodes; ++code) {
    font.table[code].characters = platform::Cp437Characters(code);
    if (code >= kFirstCode && code <= kLastCode) {
      font.glyphs[code] = GlyphOf(design, code);
      font.origin[code] = Origin::kFontFile;
    } else if (code == ' ') {
      font.glyphs[code] = RowBytes{};
      font.origin[code] = Origin::kBlank;
    } else {
      font.glyphs[code] = BuiltinGlyph(code);
      font.origin[code] = Origin::kBuiltin;
    }
  }
  return font;
}

ConsoleFont ConsoleFontOf(const Design& design, const ConsoleFont& base, Warnings& warnings) {
  ConsoleFont font = base;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    bool placed = false;
    for (size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
      const bool listed =
          font.table.empty()
              ? glyph == static_cast<size_t>(code)
              : std::find(font.table[glyph].characters.begin(),
                          font.table[glyph].characters.end(),
                          static_cast<char32_t>(code)) != font.table[glyph].characters.end();
      if (!listed) continue;
      font.glyphs[glyph] = GlyphOf(design, code);
      font.origin[glyph] = Origin::kFontFile;
      placed = true;
    }
    if (!placed) {
      warnings.push_back("the base font has no glyph for " + CharName(code) +
                         "; the font file's is left out");
    }
  }
  return font;
}

Design BuiltinDesign() {
  Design design;
  for (int code = kFirstCode; code <= kLastCode; ++code) GlyphOf(design, code) = BuiltinGlyph(code);
  return design;
}

uint16_t CellRow(int code, uint8_t row, int width) {
  const bool ninth = width == kNineDotWidth &&
                     platform::ExtendsNinthDot(static_cast<uint8_t>(code)) && (row & 1) != 0;
  return static_cast<uint16_t>(row << 8 | (ninth ? 0x80 : 0));
}

std::string CharName(int code) {
  return "'" + std::string(1, static_cast<char>(code)) + "' (" + std::to_string(code) + ")";
}

std::string LeftOutLine(const LeftOut& left_out) {
  std::vector<std::string> parts;
  const auto glyphs = [](int64_t count) {
    return std::to_string(count) + (count == 1 ? " glyph" : " glyphs");
  };
  if (left_out.outside > 0) parts.push_back(glyphs(left_out.outside) + " outside codes 33-126");
  if (left_out.spaces == 1) parts.push_back("the space");
  if (left_out.spaces > 1) parts.push_back(glyphs(left_out.spaces) + " of the space");
  if (left_out.repeated > 0) {
    parts.push_back(glyphs(left_out.repeated) + " of a character already taken");
  }
  if (parts.empty()) return "";
  std::string line;
  for (size_t i = 0; i < parts.size(); ++i) {
    line += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  }
  const bool one = left_out.outside + left_out.spaces + left_out.repeated == 1;
  return line + (one ? " was left out" : " were left out");
}

RowPlacement PlaceRows(int64_t height, const RowCrop& crop, const std::string& path) {
  RowPlacement placement;
  if (crop.first > 0) {
    if (crop.last > height) {
      throw Failure(path + ": --crop " + std::to_string(crop.first) + "-" +
                    std::to_string(crop.last) + " reaches past its glyphs' " +
                    std::to_string(height) + " rows");
    }
    placement.first = crop.first - 1;
    placement.count = crop.last - crop.first + 1;
  } else if (height > kCellRows) {
    // The example keeps the middle rows, the likeliest to hold the glyphs.
    const int64_t first = (height - kCellRows) / 2 + 1;
    throw Failure(path + ": glyphs of " + std::to_string(height) +
                  " rows do not fit the 16-row cell; --crop FIRST-LAST keeps rows FIRST to "
                  "LAST, counted from 1 (--crop " + std::to_string(first) + "-" +
                  std::to_string(first + kCellRows - 1) + " keeps the middle 16)");
  } else {
    placement.count = static_cast<int>(height);
  }
  placement.top = (kCellRows - placement.count) / 2;
  return placement;
}

RowBytes CellOfRows(const uint8_t* rows, const RowPlacement& placement) {
  RowBytes cell{};
  std::copy_n(rows + placement.first, placement.count, cell.begin() + placement.top);
  return cell;
}

void ExpectCellFits(int64_t ascent, int64_t descent, const std::string& path) {
  if (ascent < 0 || descent < 0 || ascent + descent == 0 || ascent + descent > kCellRows) {
    throw Failure(path + ": a font of " + std::to_string(ascent) + " rows of ascent and " +
                  std::to_string(descent) + " of descent does not fit the 16-row cell");
  }
}

void ExpectBaseFontRows(int64_t rows, const std::string& path) {
  if (rows != kCellRows) {
    throw Failure(path + ": its glyphs are " + std::to_string(rows) +
                  " rows high; a base font's must be 16, as the font file's are");
  }
}

void ExpectUnicodeCharset(const std::string& charset, const std::string& path) {
  if (!charset.empty() && Lower(charset) != "iso10646-1" && Lower(charset) != "iso8859-1") {
    throw Failure(path + ": its characters are encoded in " + charset +
                  ", not in Unicode (ISO10646-1) or ISO8859-1, so they cannot make its Unicode "
                  "table");
  }
}

}  // namespace glyphfont
