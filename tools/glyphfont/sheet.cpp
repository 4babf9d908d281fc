// The font sheet: a PNG picture of the 94 glyphs in the code page chart's grid, 16 columns
// by the low hexadecimal digit of the code, 6 rows by the high one (2x to 7x), labelled with the
// built-in font; optional sample text below. Everything lies on a grid of dots, each dot a
// square of `scale` pixels, so that the picture's size alone gives its scale and the position
// of every glyph: a sheet can be read back after the glyphs were retouched in a paint program.
// A sheet of 9-dot glyphs has wider cells, and so a width of its own.
#include <algorithm>

#include "fontcore/other_formats.h"
#include "platform/internal/host/cp437.h"
#include "platform/internal/host/vga_palette.h"
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont {

namespace {

constexpr int kColumns = 16;
constexpr int kRows = 6;
constexpr int kFirstRowCode = 0x20;
constexpr int kLabelWidth = 20;   // the row labels' column: "2x", two characters and margins
constexpr int kHeaderHeight = 20;  // the column labels' row
constexpr int kPadding = 2;        // around a glyph inside its cell
constexpr int kCellHeight = 1 + kPadding + kCellRows + kPadding;
constexpr int kGridHeight = kHeaderHeight + kRows * kCellHeight + 1;
constexpr int kTextLineHeight = kPadding + kCellRows + kPadding;
// Every line but the first holds at least one character or follows a line break.
constexpr int kMaxTextLines = static_cast<int>(kMaxSampleLength) + 1;

enum Colour : uint8_t { kBackground = 0, kUnused = 1, kGridLine = 8, kLabel = 14, kInk = 15 };

// Where things lie on a sheet of glyphs `glyph_width` dots wide.
struct SheetLayout {
  int glyph_width;
  int cell_width;    // a grid line, then the cell
  int sheet_width;
  int text_columns;  // characters of sample text a line
};

constexpr SheetLayout LayoutOf(int glyph_width) {
  const int cell_width = 1 + kPadding + glyph_width + kPadding;
  const int sheet_width = kLabelWidth + kColumns * cell_width + 1;
  return {glyph_width, cell_width, sheet_width, (sheet_width - 2 * kPadding) / glyph_width};
}

constexpr SheetLayout kLayouts[] = {LayoutOf(kNarrowWidth), LayoutOf(kNineDotWidth)};

class DotPicture {
 public:
  DotPicture(int width, int height)
      : width_(width), height_(height), dots_(static_cast<size_t>(width) * height) {}
  void Set(int x, int y, Colour colour) { dots_[static_cast<size_t>(y) * width_ + x] = colour; }
  void Fill(int x, int y, int width, int height, Colour colour) {
    for (int dy = 0; dy < height; ++dy) {
      for (int dx = 0; dx < width; ++dx) Set(x + dx, y + dy, colour);
    }
  }
  // Row bytes of `code`'s glyph in a cell `width` dots wide (CellRow).
  void Glyph(int x, int y, int code, const RowBytes& rows, int width, Colour colour) {
    for (int row = 0; row < kCellRows; ++row) {
      const uint16_t dots = CellRow(code, rows[row], width);
      for (int column = 0; column < width; ++column) {
        if (dots & (0x8000 >> column)) Set(x + column, y + row, colour);
      }
    }
  }
  platform::PngPicture Scaled(int scale) const {
    platform::PngPicture picture;
    picture.width = width_ * scale;
    picture.height = height_ * scale;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        picture.pixels[static_cast<size_t>(y) * picture.width + x] =
            platform::kVgaPalette[dots_[static_cast<size_t>(y / scale) * width_ + x / scale]];
      }
    }
    return picture;
  }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> dots_;
};

// The labels are the built-in font's 8-dot glyphs on every sheet.
void Label(DotPicture& picture, int x, int y, const std::string& text) {
  for (char c : text) {
    const uint8_t code = static_cast<uint8_t>(c);
    picture.Glyph(x, y, code, BuiltinGlyph(code), kNarrowWidth, kLabel);
    x += kNarrowWidth;
  }
}

int CellX(const SheetLayout& layout, int column) {
  return kLabelWidth + column * layout.cell_width;
}
int CellY(int row) { return kHeaderHeight + row * kCellHeight; }

// The code page 437 codes of the sample, broken into lines of `columns` at spaces where it can be.
std::vector<std::vector<uint8_t>> SampleLines(const std::u32string& text, int columns) {
  std::vector<std::vector<uint8_t>> lines(1);
  for (char32_t character : text) {
    if (character == '\n') {
      lines.emplace_back();
      continue;
    }
    int code = character == '\t' ? ' ' : character >= 0x20 && character < 0x7F
                                             ? static_cast<int>(character)
                                             : platform::Cp437FromUnicode(character);
    std::vector<uint8_t>& line = lines.back();
    line.push_back(static_cast<uint8_t>(code < 0 ? kReplacementCode : code));
    if (static_cast<int>(line.size()) <= columns) continue;
    // The last space, but a leading one, ends the line and is dropped; a word as long as a line
    // is cut.
    auto space = std::find(line.rbegin(), line.rend() - 1, ' ');
    size_t keep = space == line.rend() - 1 ? columns : line.rend() - space - 1;
    size_t skip = space == line.rend() - 1 ? 0 : 1;
    std::vector<uint8_t> rest(line.begin() + static_cast<std::ptrdiff_t>(keep + skip), line.end());
    line.resize(keep);
    lines.push_back(rest);
  }
  return lines;
}

uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

bool Near(uint32_t colour, uint32_t expected) {
  for (int shift : {0, 8, 16}) {
    int difference =
        static_cast<int>(Channel(colour, shift)) - static_cast<int>(Channel(expected, shift));
    if (difference > 64 || difference < -64) return false;
  }
  return true;
}

bool Bright(uint32_t colour) {
  return Channel(colour, 16) * 299 + Channel(colour, 8) * 587 + Channel(colour, 0) * 114 >= 128000;
}

}  // namespace

platform::PngPicture DrawSheet(const ConsoleFont& font, int scale, const std::u32string& text,
                               int width) {
  const SheetLayout& layout = kLayouts[width == kNineDotWidth ? 1 : 0];
  std::vector<std::vector<uint8_t>> lines;
  if (!text.empty()) lines = SampleLines(text, layout.text_columns);
  const int dots_high = kGridHeight + static_cast<int>(lines.size()) * kTextLineHeight;
  // A sheet that could not be read back is not made.
  if (dots_high * scale > platform::kMaxPngSide) {
    throw UsageError("--text makes " + std::to_string(lines.size()) + " lines, a sheet " +
                     std::to_string(dots_high * scale) + " pixels high at --scale " +
                     std::to_string(scale) + "; at most " +
                     std::to_string(platform::kMaxPngSide) +
                     " can be read back: give fewer lines or a smaller scale");
  }
  DotPicture picture(layout.sheet_width, dots_high);
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  for (int column = 0; column < kColumns; ++column) {
    Label(picture, CellX(layout, column) + 1 + kPadding, kPadding,
          std::string(1, kHexDigits[column]));
  }
  for (int row = 0; row < kRows; ++row) {
    Label(picture, kPadding, CellY(row) + 1 + kPadding,
          std::string(1, kHexDigits[kFirstRowCode / 16 + row]) + "x");
  }
  for (int line = 0; line <= kColumns; ++line) {
    picture.Fill(CellX(layout, line), kHeaderHeight, 1, kRows * kCellHeight + 1, kGridLine);
  }
  for (int line = 0; line <= kRows; ++line) {
    picture.Fill(kLabelWidth, CellY(line), kColumns * layout.cell_width + 1, 1, kGridLine);
  }
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      int code = kFirstRowCode + 16 * row + column;
      int x = CellX(layout, column) + 1, y = CellY(row) + 1;
      if (font.origin[code] != Origin::kFontFile) {
        picture.Fill(x, y, layout.cell_width - 1, kCellHeight - 1, kUnused);
      } else {
        picture.Glyph(x + kPadding, y + kPadding, code, font.glyphs[code], width, kInk);
      }
    }
  }
  for (size_t line = 0; line < lines.size(); ++line) {
    int y = kGridHeight + static_cast<int>(line) * kTextLineHeight + kPadding;
    for (size_t at = 0; at < lines[line].size(); ++at) {
      const uint8_t code = lines[line][at];
      picture.Glyph(kPadding + static_cast<int>(at) * width, y, code, font.glyphs[code], width,
                    kInk);
    }
  }
  return picture.Scaled(scale);
}

bool IsPng(const std::vector<uint8_t>& bytes) {
  return BeginsWith(bytes, kPngSignature);
}

ReadFont ReadSheet(const std::vector<uint8_t>& bytes, const std::string& path) {
  if (!IsPng(bytes)) throw Failure(path + " is not a PNG picture");
  if (bytes.size() > kMaxInputBytes) {
    throw Failure(path + " is larger than " + std::to_string(kMaxInputBytes >> 20) +
                  " MiB, far more than a sheet");
  }
  // The size from the header chunk, which comes first, before anything is decoded.
  if (bytes.size() < 24 || !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) {
    throw Failure(path + ": a PNG file without its header");
  }
  const uint32_t width = BigEndian(bytes, 16), height = BigEndian(bytes, 20);
  // The widths of the two layouts have no common multiple up to the largest scale: the width
  // tells the layout.
  const SheetLayout* found = std::find_if(
      std::begin(kLayouts), std::end(kLayouts),
      [width](const SheetLayout& layout) { return width % layout.sheet_width == 0; });
  const SheetLayout& layout = found == std::end(kLayouts) ? kLayouts[0] : *found;
  const uint32_t scale = width / layout.sheet_width;
  const uint32_t dots_high = scale == 0 ? 0 : height / scale;
  const bool fits = found != std::end(kLayouts) && scale >= kMinScale && scale <= kMaxScale &&
                    height % scale == 0 && dots_high >= kGridHeight &&
                    (dots_high - kGridHeight) % kTextLineHeight == 0 &&
                    (dots_high - kGridHeight) / kTextLineHeight <= kMaxTextLines;
  if (!fits) {
    throw Failure(path + " is a picture of " + std::to_string(width) + "x" +
                  std::to_string(height) + ", not a glyphfont sheet: at scale S a sheet is " +
                  std::to_string(kLayouts[0].sheet_width) + "*S pixels wide (" +
                  std::to_string(kLayouts[1].sheet_width) + "*S of 9-dot glyphs) and (" +
                  std::to_string(kGridHeight) + " + " + std::to_string(kTextLineHeight) +
                  "*lines of text)*S high");
  }
  platform::PngPicture picture;
  std::string error;
  if (!platform::ReadPngFromMemory(bytes, path, picture, error)) throw Failure(error);
  // libpng read the same header; the dots below lie within a picture of that size.
  if (static_cast<uint32_t>(picture.width) != width ||
      static_cast<uint32_t>(picture.height) != height) {
    throw Failure(path + ": the picture is not of the size its header gives");
  }
  const int s = static_cast<int>(scale);
  auto dot = [&picture, s](int x, int y) {
    return picture.pixels[static_cast<size_t>(y * s + s / 2) * picture.width + x * s + s / 2];
  };
  auto check_line = [&](int x, int y) {
    if (!Near(dot(x, y), platform::kVgaPalette[kGridLine])) {
      throw Failure(path + ": no grid line at pixel " + std::to_string(x * s) + "," +
                    std::to_string(y * s) + " where a glyphfont sheet has one");
    }
  };
  for (int line = 0; line <= kColumns; ++line) {
    for (int y = CellY(0); y <= CellY(kRows); ++y) check_line(CellX(layout, line), y);
  }
  for (int line = 0; line <= kRows; ++line) {
    for (int x = CellX(layout, 0); x <= CellX(layout, kColumns); ++x) check_line(x, CellY(line));
  }
  // The 9th dot of a 9-dot sheet follows from the 8th and is not read.
  Design design{};
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    int column = (code - kFirstRowCode) % 16, row = (code - kFirstRowCode) / 16;
    int x = CellX(layout, column) + 1 + kPadding, y = CellY(row) + 1 + kPadding;
    RowBytes& rows = GlyphOf(design, code);
    for (int r = 0; r < kCellRows; ++r) {
      for (int c = 0; c < kNarrowWidth; ++c) {
        if (Bright(dot(x + c, y + r))) rows[r] |= BitWeights[c];
      }
    }
  }
  return FontOfDesign(design);
}

}  // namespace glyphfont
