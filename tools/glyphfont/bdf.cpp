// Glyph Bitmap Distribution Format 2.1, the text form of X11's bitmap fonts. Every character
// written here is a full cell of 16 rows, 8 or 9 dots wide, whose baseline lies below row 12, as
// in the VGA font: 12 rows of ascent, 4 of descent. The reader takes cells of 8 columns.
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>

#include "fontcore/other_formats.h"
#include "platform/internal/host/cp437.h"
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont {

namespace {

constexpr int kAscent = 12;
constexpr int kDescent = kCellRows - kAscent;
constexpr int kCellColumns = 8;

// The font's name as a field of an XLFD name and a BDF string. An XLFD field is graphic
// characters of ISO 8859-1 but - ? * , and ", which separate fields, match names and quote
// properties; a control character such as a line break would end the FONT line. The BDF is
// ASCII, so each character outside printable ASCII, one of those five, or a byte that is no
// UTF-8, becomes one _; the rest of the name stays as it is.
std::string XlfdField(const std::string& name) {
  std::string field;
  for (size_t at = 0; at < name.size();) {
    const size_t start = at;
    const long character = platform::DecodeUtf8(name, at);
    if (character < 0) at = start + 1;
    const bool kept = character >= 0x20 && character < 0x7F && character != '-' &&
                      character != '*' && character != '?' && character != ',' &&
                      character != '"';
    field += kept ? static_cast<char>(character) : '_';
  }
  return field.empty() ? std::string("glyphcraft") : field;
}

std::string Hex(uint8_t byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 15]};
}

// One line of the file, split into words.
struct Line {
  int64_t number = 0;
  std::vector<std::string_view> words;
  std::string_view keyword() const { return words.empty() ? std::string_view() : words[0]; }
};

class BdfReader {
 public:
  BdfReader(const std::vector<uint8_t>& bytes, const std::string& path)
      : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path_(path) {}

  ReadFont Read();

 private:
  // The next line that is not a comment or blank; nullopt at the end of the file.
  std::optional<Line> Next();
  Line Expect(std::string_view what);
  [[noreturn]] void Fail(const Line& line, const std::string& message) const;
  [[noreturn]] void Fail(const std::string& message) const;
  // Word `index` of the line as a whole number from `low` to `high`; Failure for anything else.
  int Number(const Line& line, size_t index, int low = INT_MIN, int high = INT_MAX) const;
  // One character into font_. A fault of its bitmap is noted as the glyph's, and the rest of
  // it passed over: import takes codes 33 to 126 alone, and the others may be any size, such as
  // a double-width glyph of a Unicode font.
  void ReadCharacter(const Line& start);
  // The rows of a character whose BITMAP line is `line`, in the cell.
  RowBytes ReadBitmap(const Line& line, const std::string& character,
                      const std::array<int, 4>& box);

  std::string_view text_;
  const std::string& path_;
  ReadFont font_;
  std::string_view last_keyword_;  // of the line Next gave last
  size_t at_ = 0;
  int64_t line_number_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
};

std::optional<Line> BdfReader::Next() {
  while (at_ < text_.size()) {
    size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view content = text_.substr(at_, end - at_);
    at_ = end + 1;
    Line line;
    line.number = ++line_number_;
    for (size_t from = 0; from < content.size();) {
      size_t start = content.find_first_not_of(" \t\r", from);
      if (start == std::string_view::npos) break;
      size_t stop = content.find_first_of(" \t\r", start);
      if (stop == std::string_view::npos) stop = content.size();
      line.words.push_back(content.substr(start, stop - start));
      from = stop;
    }
    if (!line.words.empty() && line.keyword() != "COMMENT") {
      last_keyword_ = line.keyword();
      return line;
    }
  }
  return std::nullopt;
}

Line BdfReader::Expect(std::string_view what) {
  std::optional<Line> line = Next();
  if (!line) Fail("the file ends where " + std::string(what) + " should follow");
  return *line;
}

void BdfReader::Fail(const Line& line, const std::string& message) const {
  throw Failure(path_ + ":" + std::to_string(line.number) + ": " + message);
}

void BdfReader::Fail(const std::string& message) const { throw Failure(path_ + ": " + message); }

int BdfReader::Number(const Line& line, size_t index, int low, int high) const {
  if (index >= line.words.size()) {
    Fail(line, std::string(line.keyword()) + " lacks number " + std::to_string(index));
  }
  std::string_view word = line.words[index];
  int value = 0;
  // from_chars stores nothing and says so when the number does not fit an int.
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < low || value > high) {
    Fail(line, "'" + std::string(word) + "' is not a number from " + std::to_string(low) +
                   " to " + std::to_string(high) + ", as " + std::string(line.keyword()) +
                   " takes");
  }
  return value;
}

ReadFont BdfReader::Read() {
  if (text_.size() > kMaxInputBytes) {
    Fail("larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB, far more than a font");
  }
  std::optional<Line> first = Next();
  if (!first || first->keyword() != "STARTFONT") {
    Fail("not a BDF font: it does not begin with STARTFONT");
  }

  bool has_bounding_box = false;
  std::optional<int> ascent, descent;
  std::string charset;  // CHARSET_REGISTRY-CHARSET_ENCODING, without the quotes
  Line line = Expect("CHARS");
  for (; line.keyword() != "CHARS"; line = Expect("CHARS")) {
    if (line.keyword() == "FONTBOUNDINGBOX") {
      for (size_t i = 1; i <= 4; ++i) Number(line, i);
      has_bounding_box = true;
    } else if (line.keyword() == "STARTPROPERTIES") {
      Line property = Expect("ENDPROPERTIES");
      for (; property.keyword() != "ENDPROPERTIES"; property = Expect("ENDPROPERTIES")) {
        if (property.keyword() == "FONT_ASCENT") ascent = Number(property, 1);
        if (property.keyword() == "CHARSET_REGISTRY" && property.words.size() > 1) {
          charset.insert(0, property.words[1]);
        }
        if (property.keyword() == "CHARSET_ENCODING" && property.words.size() > 1) {
          charset.append("-").append(property.words[1]);
        }
        if (property.keyword() == "FONT_DESCENT") descent = Number(property, 1);
      }
    } else if (line.keyword() == "STARTCHAR" || line.keyword() == "ENDFONT") {
      Fail(line, std::string(line.keyword()) + " before CHARS");
    }
  }
  if (!has_bounding_box) Fail("FONTBOUNDINGBOX is missing");
  if (!ascent || !descent) Fail("the property FONT_ASCENT or FONT_DESCENT is missing");
  charset.erase(std::remove(charset.begin(), charset.end(), '"'), charset.end());
  font_.charset = charset;
  // Added in 64 bits: the file's ints cannot overflow there.
  ExpectCellFits(*ascent, *descent, path_);
  ascent_ = *ascent;
  descent_ = *descent;
  font_.rows = ascent_ + descent_;
  const int announced = Number(line, 1, 0);

  int64_t characters = 0;
  for (Line next = Expect("ENDFONT"); next.keyword() != "ENDFONT"; next = Expect("ENDFONT")) {
    if (next.keyword() != "STARTCHAR") {
      Fail(next, "STARTCHAR or ENDFONT expected, not " + std::string(next.keyword()));
    }
    ReadCharacter(next);
    ++characters;
  }
  if (characters != announced) {
    Fail("CHARS announces " + std::to_string(announced) + " characters, the file holds " +
         std::to_string(characters));
  }
  return std::move(font_);
}

void BdfReader::ReadCharacter(const Line& start) {
  std::optional<int> encoding;
  std::optional<std::array<int, 4>> box;  // width, height, x and y offset from the origin
  bool has_width = false;
  Line line = Expect("BITMAP");
  for (; line.keyword() != "BITMAP"; line = Expect("BITMAP")) {
    if (line.keyword() == "ENCODING") encoding = Number(line, 1);
    if (line.keyword() == "DWIDTH") {
      Number(line, 1);
      has_width = true;
    }
    if (line.keyword() == "BBX") {
      box = {Number(line, 1), Number(line, 2), Number(line, 3), Number(line, 4)};
    }
    if (line.keyword() == "STARTCHAR" || line.keyword() == "ENDCHAR" ||
        line.keyword() == "ENDFONT") {
      Fail(line, "the character of line " + std::to_string(start.number) + " has no BITMAP");
    }
  }
  std::string character = "the character of line " + std::to_string(start.number);
  if (!encoding) Fail(line, character + " has no ENCODING");
  if (!has_width) Fail(line, character + " has no DWIDTH");
  if (!box) Fail(line, character + " has no BBX");
  const bool ascii = *encoding >= kFirstCode && *encoding <= kLastCode;
  if (ascii) character = CharName(*encoding);
  RowBytes rows{};
  std::string fault;
  try {
    rows = ReadBitmap(line, character, *box);
  } catch (const Failure& failure) {
    fault = failure.what();
    // The rest of the character, unless its ENDCHAR was what failed.
    if (last_keyword_ != "ENDCHAR") {
      for (Line skipped = Expect("ENDCHAR"); skipped.keyword() != "ENDCHAR";
           skipped = Expect("ENDCHAR")) {
      }
    }
  }
  const size_t glyph = font_.glyphs();
  font_.bitmaps.insert(font_.bitmaps.end(), rows.begin(), rows.begin() + font_.rows);
  // An unencoded glyph, or one of another encoding's numbers, stands for no character.
  GlyphCharacters entry;
  if (*encoding >= 0 && *encoding <= kLastUnicode) {
    entry.characters.push_back(static_cast<char32_t>(*encoding));
  }
  font_.table.push_back(entry);
  if (!fault.empty() || !font_.faults.empty()) font_.faults.resize(glyph + 1);
  if (!fault.empty()) font_.faults[glyph] = fault;
}

RowBytes BdfReader::ReadBitmap(const Line& line, const std::string& character,
                               const std::array<int, 4>& box) {
  // The numbers are ints and the font's rows at most 16, so that no sum of them overflows in
  // 64 bits; the box is checked against the cell before a row is stored.
  const auto [width, height, x, y] = box;
  const int64_t cell_bottom = int64_t{ascent_} + descent_;
  const int64_t top = ascent_ - (int64_t{y} + height);
  if (width < 0 || height < 0 || x < 0 || int64_t{x} + width > kCellColumns || top < 0 ||
      top + height > cell_bottom) {
    Fail(line, character + " lies outside the " + std::to_string(kCellColumns) + "x" +
                   std::to_string(ascent_ + descent_) + " cell: BBX " + std::to_string(width) +
                   " " + std::to_string(height) + " " + std::to_string(x) + " " +
                   std::to_string(y));
  }
  RowBytes rows{};
  for (int row = 0; row < height; ++row) {
    Line bitmap = Expect("ENDCHAR");
    std::string_view digits = bitmap.keyword();
    if (digits == "ENDCHAR") {
      Fail(bitmap, character + " has " + std::to_string(row) + " of its " +
                       std::to_string(height) + " bitmap rows");
    }
    bool hex = bitmap.words.size() == 1 && digits.size() >= 2 && digits.size() % 2 == 0 &&
               digits.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
    if (!hex) Fail(bitmap, "'" + std::string(digits) + "' is not a row of hexadecimal bytes");
    int byte = std::stoi(std::string(digits.substr(0, 2)), nullptr, 16);
    // Bits past the box's width are padding; the box starts x columns into the cell.
    byte &= 0xFF00 >> width;
    rows[static_cast<size_t>(top + row)] = static_cast<uint8_t>(byte >> x);
  }
  Line end = Expect("ENDCHAR");
  if (end.keyword() != "ENDCHAR") Fail(end, character + " has more than its bitmap rows");
  return rows;
}

}  // namespace

std::string BdfBytes(const ConsoleFont& font, const ExportForm& form) {
  const std::string family = XlfdField(form.name);
  const std::string width = std::to_string(form.width);
  const std::string box = width + " " + std::to_string(kCellRows) + " 0 -" +
                          std::to_string(kDescent);
  const std::string average_width = std::to_string(10 * form.width);
  // A character that a core font lacks takes no room in X: the space must be there, and it is
  // what a missing character shows.
  const std::vector<std::string> properties = {
      "FOUNDRY \"Glyphcraft\"", "FAMILY_NAME \"" + family + "\"", "WEIGHT_NAME \"Medium\"",
      "SLANT \"R\"", "SETWIDTH_NAME \"Normal\"", "ADD_STYLE_NAME \"\"", "PIXEL_SIZE 16",
      "POINT_SIZE 160", "RESOLUTION_X 72", "RESOLUTION_Y 72", "SPACING \"C\"",
      "AVERAGE_WIDTH " + average_width, "CHARSET_REGISTRY \"ISO10646\"", "CHARSET_ENCODING \"1\"",
      "FONT_ASCENT " + std::to_string(kAscent), "FONT_DESCENT " + std::to_string(kDescent),
      "DEFAULT_CHAR 32"};
  // Each glyph under the first of its characters that no glyph before it took; a glyph without
  // one goes unencoded.
  struct Character {
    size_t glyph;
    char32_t character;  // 0: unencoded
  };
  std::vector<Character> characters;
  std::set<char32_t> taken;
  for (size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
    if (!form.full && font.origin[glyph] == Origin::kBuiltin) continue;
    char32_t character = 0;
    for (char32_t candidate : CharactersOf(font, glyph)) {
      if (candidate != 0 && taken.insert(candidate).second) {
        character = candidate;
        break;
      }
    }
    characters.push_back({glyph, character});
  }

  // At 72 dots per inch a 16-pixel font is 16 points, and SWIDTH, the advance in thousandths
  // of the point size, is the width of 16.
  std::string bdf = "STARTFONT 2.1\nFONT -Glyphcraft-" + family +
                    "-Medium-R-Normal--16-160-72-72-C-" + average_width + "-ISO10646-1\n"
                    "SIZE 16 72 72\nFONTBOUNDINGBOX " + box + "\nSTARTPROPERTIES " +
                    std::to_string(properties.size()) + "\n";
  for (const std::string& property : properties) bdf += property + "\n";
  bdf += "ENDPROPERTIES\nCHARS " + std::to_string(characters.size()) + "\n";
  for (const auto [glyph, character] : characters) {
    const int code = static_cast<int>(glyph);
    bdf += character == 0 ? std::string("STARTCHAR .notdef\nENCODING -1\n")
                          : "STARTCHAR " + GlyphName(character) + "\nENCODING " +
                                std::to_string(character) + "\n";
    bdf += "SWIDTH " + std::to_string(form.width * 1000 / kCellRows) + " 0\nDWIDTH " + width +
           " 0\nBBX " + box + "\nBITMAP\n";
    for (uint8_t row : font.glyphs[glyph]) {
      const uint16_t dots = CellRow(code, row, form.width);
      bdf += Hex(static_cast<uint8_t>(dots >> 8));
      if (form.width > kNarrowWidth) bdf += Hex(static_cast<uint8_t>(dots));
      bdf += "\n";
    }
    bdf += "ENDCHAR\n";
  }
  return bdf + "ENDFONT\n";
}

bool IsBdf(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= kBdfStart.size() &&
         std::equal(kBdfStart.begin(), kBdfStart.end(), bytes.begin());
}

ReadFont ReadBdf(const std::vector<uint8_t>& bytes, const std::string& path) {
  return BdfReader(bytes, path).Read();
}

}  // namespace glyphfont
