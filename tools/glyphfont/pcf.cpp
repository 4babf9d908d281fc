// X11's Portable Compiled Format, the form bdftopcf gives a BDF font. The file begins with
// "\1fcp", the number of tables and an entry for each (type, format, size, offset), all
// little-endian. Each table begins with its format word, little-endian too, whose bits give the
// byte order of the rest of the table and, for the bitmaps, the bit order, the padding of each
// row and the unit in which bytes were swapped. A glyph's metrics give its box as BDF's BBX does:
// columns from the left bearing to the right, rows from its ascent above the baseline to its
// descent below.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "fontcore/other_formats.h"
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont {

namespace {

constexpr uint32_t kPropertiesType = 1 << 0;
constexpr uint32_t kAcceleratorsType = 1 << 1;
constexpr uint32_t kMetricsType = 1 << 2;
constexpr uint32_t kBitmapsType = 1 << 3;
constexpr uint32_t kEncodingsType = 1 << 5;
constexpr uint32_t kBdfAcceleratorsType = 1 << 8;

// The upper bits of a format word say which form the table takes, the lower ones its order.
constexpr uint32_t kFormKind = 0xFFFFFF00;
constexpr uint32_t kDefaultForm = 0x000;
constexpr uint32_t kAcceleratorsWithInkBounds = 0x100;
constexpr uint32_t kCompressedMetrics = 0x100;
constexpr uint32_t kMostSignificantByteFirst = 1 << 2;
constexpr uint32_t kMostSignificantBitFirst = 1 << 3;

// The kinds of table, each a bit of the type; a file that lists more entries than kMaxTables is
// not a font.
constexpr int kTableKinds = 9;
constexpr uint32_t kMaxTables = 64;
constexpr size_t kTableEntryBytes = 16;
constexpr uint16_t kNoGlyph = 0xFFFF;
constexpr int kCellColumns = 8;

struct TableEntry {
  uint32_t type = 0;
  uint32_t format = 0;
  uint32_t size = 0;
  uint32_t offset = 0;
};

uint8_t ReversedBits(uint8_t byte) {
  uint8_t reversed = 0;
  for (int bit = 0; bit < 8; ++bit) reversed |= ((byte >> bit) & 1) << (7 - bit);
  return reversed;
}

// One table's bytes, each read checked against the table's size, which lies within the file.
class Table {
 public:
  Table(const std::vector<uint8_t>& bytes, const TableEntry& entry, const char* name,
        const std::string& path)
      : bytes_(bytes), at_(entry.offset), size_(entry.size), name_(name), path_(path) {
    if (entry.offset > bytes.size()) {
      Fail("lies past the end of the file: it begins at byte " + std::to_string(entry.offset) +
           " of " + std::to_string(bytes.size()));
    }
    // bdftopcf gives the last table a size larger than what it writes of it: a table is what of
    // its size the file holds.
    size_ = std::min<uint64_t>(size_, bytes.size() - at_);
    if (size_ < 4) Fail("is cut short");
    format_ = LittleEndian(bytes, at_);
    if (format_ != entry.format) {
      Fail("has the format " + std::to_string(format_) + ", its entry says " +
           std::to_string(entry.format));
    }
  }

  uint32_t format() const { return format_; }
  uint64_t size() const { return size_; }

  // The `width`-byte number `at` bytes into the table, in the table's byte order.
  uint32_t Unsigned(uint64_t at, int width) const {
    Within(at, static_cast<uint64_t>(width));
    const bool big = (format_ & kMostSignificantByteFirst) != 0;
    return big ? BigEndian(bytes_, at_ + at, width) : LittleEndian(bytes_, at_ + at, width);
  }
  int32_t Signed32(uint64_t at) const { return static_cast<int32_t>(Unsigned(at, 4)); }
  int16_t Signed16(uint64_t at) const { return static_cast<int16_t>(Unsigned(at, 2)); }
  uint8_t Byte(uint64_t at) const { return static_cast<uint8_t>(Unsigned(at, 1)); }
  // A count or size, which is never negative.
  uint64_t Count(uint64_t at, int width, const char* what) const {
    const int64_t value = width == 2 ? Signed16(at) : Signed32(at);
    if (value < 0) Fail("holds " + std::to_string(value) + " " + what);
    return static_cast<uint64_t>(value);
  }
  // Failure unless `count` bytes at `at` lie within the table.
  void Within(uint64_t at, uint64_t count) const {
    if (at > size_ || count > size_ - at) Fail("is cut short");
  }
  [[noreturn]] void Fail(const std::string& message) const {
    throw Failure(path_ + ": the PCF " + name_ + " table " + message);
  }
  // Failure unless the table takes the default form or `other_form`.
  void ExpectForm(uint32_t other_form = kDefaultForm) const {
    const uint32_t found = format_ & kFormKind;
    if (found != kDefaultForm && found != other_form) {
      Fail("is of an unknown form " + std::to_string(found >> 8));
    }
  }

 private:
  const std::vector<uint8_t>& bytes_;
  uint64_t at_;
  uint64_t size_;
  uint32_t format_ = 0;
  const char* name_;
  const std::string& path_;
};

// A glyph's box as its metrics give it.
struct Metrics {
  int left = 0;     // columns from the origin to the first
  int right = 0;    // and past the last
  int ascent = 0;   // rows above the baseline
  int descent = 0;  // and below it
};

// What the reader takes of the BDF's properties that bdftopcf keeps.
struct Properties {
  std::optional<int64_t> ascent;
  std::optional<int64_t> descent;
  std::string registry;  // CHARSET_REGISTRY
  std::string encoding;  // CHARSET_ENCODING
};

// The tables a font is read from, each checked when the reader is made, and the cell they give.
class PcfReader {
 public:
  PcfReader(const std::vector<uint8_t>& bytes, const std::string& path);

  ReadFont Read();

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    throw Failure(path_ + ": " + message);
  }
  void ReadTableOfContents();
  Table TableOf(uint32_t type, const char* name) const;
  Properties ReadProperties() const;
  Metrics MetricsOf(uint64_t glyph) const;
  // The glyph of a code of `row` (its first byte) and `column` (its second), kNoGlyph if none;
  // Failure for a glyph the font does not have.
  uint16_t GlyphOfCode(int row, int column, const std::string& name) const;
  // The glyph's rows in the cell; Failure when it lies outside the cell. `name` says which
  // glyph it is in a message.
  RowBytes GlyphRows(uint64_t glyph, const std::string& name) const;

  const std::vector<uint8_t>& bytes_;
  const std::string& path_;
  std::optional<TableEntry> entries_[kTableKinds];  // the first of each type, by the type's bit
  Properties properties_;
  std::optional<Table> metrics_, bitmaps_, encodings_;
  uint64_t glyphs_ = 0;
  bool compressed_ = false;
  uint64_t row_padding_ = 1, swap_unit_ = 1, data_size_ = 0, data_at_ = 0;
  bool swapped_ = false, most_significant_bit_first_ = false;
  int first_column_ = 0, last_column_ = 0, first_row_ = 0, last_row_ = 0;
  int64_t ascent_ = 0, descent_ = 0;
};

// A code of a whole font, which may be any of 65536.
std::string CodeName(char32_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  return name;
}

int TypeIndex(uint32_t type) {
  for (int bit = 0; bit < kTableKinds; ++bit) {
    if (type == uint32_t{1} << bit) return bit;
  }
  return -1;
}

void PcfReader::ReadTableOfContents() {
  if (bytes_.size() > kMaxInputBytes) {
    Fail("larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB, far more than a font");
  }
  if (bytes_.size() < 8) Fail("cut short inside its PCF header");
  const uint32_t count = LittleEndian(bytes_, 4);
  if (count > kMaxTables) Fail("a PCF font of " + std::to_string(count) + " tables cannot be");
  if (8 + count * kTableEntryBytes > bytes_.size()) {
    Fail("cut short inside its PCF table of contents of " + std::to_string(count) + " tables");
  }
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 8 + i * kTableEntryBytes;
    TableEntry entry{LittleEndian(bytes_, at), LittleEndian(bytes_, at + 4),
                     LittleEndian(bytes_, at + 8), LittleEndian(bytes_, at + 12)};
    // Types this reader has no use for, such as glyph names, are passed over.
    const int index = TypeIndex(entry.type);
    if (index >= 0 && !entries_[index]) entries_[index] = entry;
  }
}

Table PcfReader::TableOf(uint32_t type, const char* name) const {
  const std::optional<TableEntry>& entry = entries_[TypeIndex(type)];
  if (!entry) Fail("the PCF font has no " + std::string(name) + " table");
  return Table(bytes_, *entry, name, path_);
}

Properties PcfReader::ReadProperties() const {
  Properties found;
  if (!entries_[TypeIndex(kPropertiesType)]) return found;
  const Table table = TableOf(kPropertiesType, "properties");
  table.ExpectForm();
  constexpr uint64_t kPropertyBytes = 9;  // name offset, string flag, value
  const uint64_t count = table.Count(4, 4, "properties");
  table.Within(8, count * kPropertyBytes);
  // The properties are padded to a multiple of 4 bytes before the size of their strings.
  const uint64_t strings_size_at = 8 + (count * kPropertyBytes + 3) / 4 * 4;
  const uint64_t strings_size = table.Count(strings_size_at, 4, "bytes of strings");
  const uint64_t strings_at = strings_size_at + 4;
  table.Within(strings_at, strings_size);
  // No more of a string than `longest` bytes: a hostile file's strings may all be one string
  // of megabytes.
  auto string_at = [&](uint64_t offset, uint64_t longest) {
    if (offset >= strings_size) table.Fail("names a property past its strings");
    std::string text;
    for (uint64_t c = offset; c < strings_size && text.size() < longest; ++c) {
      const uint8_t byte = table.Byte(strings_at + c);
      if (byte == 0) break;
      text += static_cast<char>(byte);
    }
    return text;
  };
  // A charset's name is a few letters; one longer than this is shown cut.
  constexpr uint64_t kLongestCharset = 64;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t at = 8 + i * kPropertyBytes;
    const std::string name =
        string_at(static_cast<uint32_t>(table.Signed32(at)), sizeof "CHARSET_REGISTRY");
    const bool is_string = table.Byte(at + 4) != 0;
    const int32_t value = table.Signed32(at + 5);
    if (!is_string && name == "FONT_ASCENT" && !found.ascent) found.ascent = value;
    if (!is_string && name == "FONT_DESCENT" && !found.descent) found.descent = value;
    if (is_string && name == "CHARSET_REGISTRY" && found.registry.empty()) {
      found.registry = string_at(static_cast<uint32_t>(value), kLongestCharset);
    }
    if (is_string && name == "CHARSET_ENCODING" && found.encoding.empty()) {
      found.encoding = string_at(static_cast<uint32_t>(value), kLongestCharset);
    }
  }
  return found;
}

PcfReader::PcfReader(const std::vector<uint8_t>& bytes, const std::string& path)
    : bytes_(bytes), path_(path) {
  ReadTableOfContents();
  metrics_.emplace(TableOf(kMetricsType, "metrics"));
  metrics_->ExpectForm(kCompressedMetrics);
  compressed_ = (metrics_->format() & kFormKind) == kCompressedMetrics;
  glyphs_ = metrics_->Count(4, compressed_ ? 2 : 4, "glyphs");
  metrics_->Within(compressed_ ? 6 : 8, glyphs_ * (compressed_ ? 5 : 12));

  bitmaps_.emplace(TableOf(kBitmapsType, "bitmaps"));
  bitmaps_->ExpectForm();
  const uint64_t bitmap_glyphs = bitmaps_->Count(4, 4, "glyphs");
  if (bitmap_glyphs != glyphs_) {
    Fail("the PCF font has metrics of " + std::to_string(glyphs_) + " glyphs and bitmaps of " +
         std::to_string(bitmap_glyphs));
  }
  const uint32_t order = bitmaps_->format();
  row_padding_ = uint64_t{1} << (order & 3);
  swap_unit_ = uint64_t{1} << ((order >> 4) & 3);
  if (swap_unit_ > 4) bitmaps_->Fail("swaps its bytes in units of 8, which no font does");
  most_significant_bit_first_ = (order & kMostSignificantBitFirst) != 0;
  swapped_ = ((order & kMostSignificantByteFirst) != 0) != most_significant_bit_first_;
  const uint64_t sizes_at = 8 + glyphs_ * 4;
  data_size_ = bitmaps_->Count(sizes_at + 4 * (order & 3), 4, "bytes of bitmaps");
  data_at_ = sizes_at + 16;
  bitmaps_->Within(data_at_, data_size_);

  encodings_.emplace(TableOf(kEncodingsType, "encodings"));
  encodings_->ExpectForm();
  first_column_ = encodings_->Signed16(4);
  last_column_ = encodings_->Signed16(6);
  first_row_ = encodings_->Signed16(8);
  last_row_ = encodings_->Signed16(10);
  const bool in_bytes = first_column_ >= 0 && first_column_ <= last_column_ &&
                        last_column_ <= 255 && first_row_ >= 0 && first_row_ <= last_row_ &&
                        last_row_ <= 255;
  if (!in_bytes) {
    encodings_->Fail("holds codes " + std::to_string(first_column_) + "-" +
                     std::to_string(last_column_) + " of rows " + std::to_string(first_row_) +
                     "-" + std::to_string(last_row_) + ", which are no bytes");
  }
  const uint64_t columns = static_cast<uint64_t>(last_column_ - first_column_ + 1);
  encodings_->Within(14, 2 * columns * static_cast<uint64_t>(last_row_ - first_row_ + 1));

  // The cell as the BDF's properties give it, else as the accelerators do.
  properties_ = ReadProperties();
  std::optional<std::pair<int64_t, int64_t>> cell;
  if (properties_.ascent && properties_.descent) {
    cell = std::make_pair(*properties_.ascent, *properties_.descent);
  }
  for (uint32_t type : {kBdfAcceleratorsType, kAcceleratorsType}) {
    if (cell || !entries_[TypeIndex(type)]) continue;
    const Table accelerators = TableOf(type, "accelerators");
    accelerators.ExpectForm(kAcceleratorsWithInkBounds);
    cell = std::make_pair(int64_t{accelerators.Signed32(12)}, int64_t{accelerators.Signed32(16)});
  }
  if (!cell) Fail("the PCF font has neither FONT_ASCENT and FONT_DESCENT nor accelerators");
  std::tie(ascent_, descent_) = *cell;
}

Metrics PcfReader::MetricsOf(uint64_t glyph) const {
  // Compressed metrics are bytes biased by 128; the others are 16-bit numbers, 6 of them.
  const Table& metrics = *metrics_;
  if (compressed_) {
    const uint64_t at = 6 + glyph * 5;
    return {metrics.Byte(at) - 0x80, metrics.Byte(at + 1) - 0x80, metrics.Byte(at + 3) - 0x80,
            metrics.Byte(at + 4) - 0x80};
  }
  const uint64_t at = 8 + glyph * 12;
  return {metrics.Signed16(at), metrics.Signed16(at + 2), metrics.Signed16(at + 6),
          metrics.Signed16(at + 8)};
}

uint16_t PcfReader::GlyphOfCode(int row, int column, const std::string& name) const {
  if (row < first_row_ || row > last_row_ || column < first_column_ || column > last_column_) {
    return kNoGlyph;
  }
  const uint64_t columns = static_cast<uint64_t>(last_column_ - first_column_ + 1);
  const uint64_t index = static_cast<uint64_t>(row - first_row_) * columns +
                         static_cast<uint64_t>(column - first_column_);
  const uint16_t glyph = static_cast<uint16_t>(encodings_->Unsigned(14 + 2 * index, 2));
  if (glyph != kNoGlyph && glyph >= glyphs_) {
    encodings_->Fail("gives " + name + " glyph " + std::to_string(glyph) + " of " +
                     std::to_string(glyphs_));
  }
  return glyph;
}

RowBytes PcfReader::GlyphRows(uint64_t glyph, const std::string& name) const {
  const Metrics box = MetricsOf(glyph);
  const int width = box.right - box.left, height = box.ascent + box.descent;
  const int64_t top = ascent_ - box.ascent;
  if (width < 0 || height < 0 || box.left < 0 || box.right > kCellColumns || top < 0 ||
      top + height > ascent_ + descent_) {
    Fail(name + " lies outside the " + std::to_string(kCellColumns) + "x" +
         std::to_string(ascent_ + descent_) + " cell: columns " + std::to_string(box.left) +
         " to " + std::to_string(box.right) + ", " + std::to_string(box.ascent) +
         " rows above the baseline and " + std::to_string(box.descent) + " below");
  }
  // Each row of at most 8 columns is one byte and the padding after it.
  const uint64_t offset = static_cast<uint32_t>(bitmaps_->Signed32(8 + glyph * 4));
  const uint64_t stride = width == 0 ? 0 : row_padding_;
  RowBytes rows{};
  for (int row = 0; row < height; ++row) {
    uint64_t at = offset + static_cast<uint64_t>(row) * stride;
    if (swapped_) at ^= swap_unit_ - 1;
    if (at >= data_size_) {
      bitmaps_->Fail("is cut short: the bitmap of " + name + " runs past its end");
    }
    uint8_t byte = bitmaps_->Byte(data_at_ + at);
    if (!most_significant_bit_first_) byte = ReversedBits(byte);
    // Bits past the box's width are padding; the box starts `left` columns into the cell.
    byte &= static_cast<uint8_t>(0xFF00 >> width);
    rows[static_cast<size_t>(top + row)] = static_cast<uint8_t>(byte >> box.left);
  }
  return rows;
}

ReadFont PcfReader::Read() {
  ExpectCellFits(ascent_, descent_, path_);
  // Glyph numbers are 16-bit, kNoGlyph among them: no code reaches a glyph past these.
  if (glyphs_ > kMaxFontGlyphs) {
    Fail("more than " + std::to_string(kMaxFontGlyphs) + " glyphs, more than a font has");
  }
  ReadFont font;
  font.rows = ascent_ + descent_;
  // The charset named as BDF names it.
  font.charset = properties_.encoding.empty() ? properties_.registry
                                              : properties_.registry + "-" + properties_.encoding;
  font.table.resize(glyphs_);
  // A glyph is named in messages by the first code of one byte that gives it, as import reads
  // them, else by its number.
  std::vector<std::string> names(glyphs_);
  for (int row = first_row_; row <= last_row_; ++row) {
    for (int column = first_column_; column <= last_column_; ++column) {
      const char32_t character = static_cast<char32_t>(row << 8 | column);
      const bool ascii = row == 0 && column >= ' ' && column <= kLastCode;
      const uint16_t glyph =
          GlyphOfCode(row, column, ascii ? CharName(column) : CodeName(character));
      if (glyph == kNoGlyph) continue;
      font.table[glyph].characters.push_back(character);
      if (ascii && names[glyph].empty()) names[glyph] = CharName(column);
    }
  }
  for (uint64_t glyph = 0; glyph < glyphs_; ++glyph) {
    const std::string& name =
        names[glyph].empty() ? "glyph " + std::to_string(glyph) : names[glyph];
    RowBytes rows{};
    try {
      rows = GlyphRows(glyph, name);
    } catch (const Failure& failure) {
      font.faults.resize(glyphs_);
      font.faults[glyph] = failure.what();
    }
    font.bitmaps.insert(font.bitmaps.end(), rows.begin(), rows.begin() + font.rows);
  }
  return font;
}

}  // namespace

bool IsPcf(const std::vector<uint8_t>& bytes) {
  return BeginsWith(bytes, kPcfMagic);
}

ReadFont ReadPcf(const std::vector<uint8_t>& bytes, const std::string& path) {
  if (!IsPcf(bytes)) throw Failure(path + " is not a PCF font");
  return PcfReader(bytes, path).Read();
}

}  // namespace glyphfont
