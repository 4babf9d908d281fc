#include "tools/glyphfont/sfnt.h"

#include <algorithm>

#include "platform/internal/host/cp437.h"

namespace glyphfont::sfnt {

namespace {

// 1.0 as a Fixed number; also the sfnt version of a font of TrueType outlines or of none.
constexpr uint32_t kVersion1 = 0x00010000;
constexpr uint32_t kChecksumTotal = 0xB1B0AFBA;
constexpr size_t kAdjustmentAt = 8;  // head.checkSumAdjustment
constexpr uint32_t kHeadMagic = 0x5F0F3CF5;
// Seconds from 1904, where OpenType's dates start, to 1970.
constexpr int64_t kSeconds1904To1970 = 2082844800;
// The dates that readers take, in seconds since 1970: the field has 64 bits, but fontTools and
// others read its lower 32 alone, up to February 2040, and take one before 1970 for a mistake.
constexpr int64_t kEarliestDate = 0;
constexpr int64_t kLatestDate = int64_t{0xFFFFFFFF} - kSeconds1904To1970;
constexpr char32_t kReplacementCharacter = 0xFFFD;
// A file's name is at most 255 bytes; so many characters are the most a name may have.
constexpr size_t kMaxNameCharacters = 255;
constexpr size_t kMaxPostScriptName = 63;
// Also the name of a font whose own name has no character a name may keep.
constexpr char kManufacturer[] = "Glyphcraft";
constexpr char kVersionName[] = "Version 1.0";

constexpr int kMaxGlyphs = 0xFFFF;
constexpr char32_t kLastCharacter = 0x10FFFF;

// The font's glyph that draws `glyph`, or -1 for a blank one.
int SourceOf(const ConsoleFont& font, int glyph) {
  if (glyph != 0) return glyph;
  for (size_t source = 0; source < font.glyphs.size(); ++source) {
    const std::vector<char32_t> characters = CharactersOf(font, source);
    if (std::find(characters.begin(), characters.end(), kReplacementCharacter) !=
        characters.end()) {
      return static_cast<int>(source);
    }
  }
  return -1;
}

uint32_t Checksum(std::string_view bytes) {
  uint32_t sum = 0;
  for (size_t at = 0; at < bytes.size(); at += 4) {
    uint32_t word = 0;
    for (size_t i = at; i < at + 4; ++i) {
      word = word << 8 | (i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0u);
    }
    sum += word;
  }
  return sum;
}

// The fields a binary search over `count` entries of `entry_bytes` starts from: searchRange,
// entrySelector and rangeShift of the table directory and of cmap format 4.
void SearchFields(Writer& out, uint32_t count, uint32_t entry_bytes) {
  uint32_t power = 1, exponent = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++exponent;
  }
  out.U16(power * entry_bytes);
  out.U16(exponent);
  out.U16((count - power) * entry_bytes);
}

struct Mapping {
  char32_t character;
  int glyph;
};

// Every character of every glyph but .notdef (CharactersOf): each glyph's first character on
// it, then the others on the first glyph that has them, so that a glyph's own character is not
// taken by another that stands in for it (code page 437's ¥ at 9Dh, also at 7Ch in the console's
// map). By character.
std::vector<Mapping> CharacterMap(const ConsoleFont& font) {
  std::vector<Mapping> map;
  std::vector<bool> mapped(kLastCharacter + 1);
  for (bool firsts : {true, false}) {
    for (int glyph = 1; glyph < GlyphCount(font); ++glyph) {
      const std::vector<char32_t> characters = CharactersOf(font, static_cast<size_t>(glyph));
      for (size_t i = firsts ? 0 : 1; i < (firsts ? std::min<size_t>(1, characters.size())
                                                  : characters.size());
           ++i) {
        const char32_t character = characters[i];
        if (character == 0 || character > kLastCharacter || mapped[character]) continue;
        mapped[character] = true;
        map.push_back({character, glyph});
      }
    }
  }
  std::sort(map.begin(), map.end(),
            [](const Mapping& a, const Mapping& b) { return a.character < b.character; });
  return map;
}

// The glyph `character` maps to, or .notdef.
int GlyphOfCharacter(const std::vector<Mapping>& map, char32_t character) {
  auto found = std::lower_bound(
      map.begin(), map.end(), character,
      [](const Mapping& mapping, char32_t wanted) { return mapping.character < wanted; });
  return found != map.end() && found->character == character ? found->glyph : 0;
}

// Runs of consecutive characters on consecutive glyphs: format 4's segments and format 12's
// groups.
struct Run {
  uint32_t start, end, glyph;  // the glyph of `start`
};

std::vector<Run> RunsOf(const std::vector<Mapping>& map, char32_t last) {
  std::vector<Run> runs;
  for (const Mapping& mapping : map) {
    if (mapping.character > last) break;
    const auto glyph = static_cast<uint32_t>(mapping.glyph);
    if (!runs.empty() && runs.back().end + 1 == mapping.character &&
        runs.back().glyph + (mapping.character - runs.back().start) == glyph) {
      runs.back().end = mapping.character;
    } else {
      runs.push_back({mapping.character, mapping.character, glyph});
    }
  }
  return runs;
}

// Format 4: the Basic Multilingual Plane's runs, each a segment of its glyphs' delta, and the
// segment of U+FFFF alone on glyph 0 that ends the search. Its length is a 16-bit number, so
// it holds the first 8,188 runs at most; format 12 then holds them all.
constexpr size_t kMaxFormat4Segments = (0xFFFF - 16) / 8;

std::string Format4(std::vector<Run> runs) {
  runs.resize(std::min(runs.size(), kMaxFormat4Segments - 1));
  runs.push_back({0xFFFF, 0xFFFF, 0});
  const auto count = static_cast<uint32_t>(runs.size());
  Writer out;
  out.U16(4);
  out.U16(16 + 8 * count);
  out.U16(0);  // language
  out.U16(2 * count);
  SearchFields(out, count, 2);
  for (const Run& run : runs) out.U16(run.end);
  out.U16(0);  // reservedPad
  for (const Run& run : runs) out.U16(run.start);
  for (const Run& run : runs) out.U16((run.glyph - run.start) & 0xFFFF);  // idDelta
  for (size_t i = 0; i < runs.size(); ++i) out.U16(0);  // idRangeOffset: deltas alone
  return out.bytes;
}

std::string Format12(const std::vector<Run>& runs) {
  Writer out;
  out.U16(12);
  out.U16(0);  // reserved
  out.U32(static_cast<uint32_t>(16 + 12 * runs.size()));
  out.U32(0);  // language
  out.U32(static_cast<uint32_t>(runs.size()));
  for (const Run& run : runs) {
    out.U32(run.start);
    out.U32(run.end);
    out.U32(run.glyph);
  }
  return out.bytes;
}

// Format 4 on the Unicode platform and on Windows' Unicode BMP encoding alike; when it cannot
// hold the whole map, characters past U+FFFF or more runs than fit, format 12 as well on both
// platforms' full Unicode encodings, which readers then take.
Table Cmap(const std::vector<Mapping>& map) {
  const std::vector<Run> bmp = RunsOf(map, 0xFFFE);
  const bool whole = bmp.size() < kMaxFormat4Segments &&
                     (map.empty() || map.back().character <= 0xFFFF);
  struct Encoding {
    uint32_t platform, encoding;
    const std::string* subtable;
  };
  const std::string format4 = Format4(bmp);
  const std::string format12 = whole ? std::string() : Format12(RunsOf(map, kLastCharacter));
  std::vector<Encoding> encodings = {{0, 3, &format4}, {3, 1, &format4}};
  if (!whole) encodings.insert(encodings.begin() + 1, {0, 4, &format12});
  if (!whole) encodings.push_back({3, 10, &format12});
  Writer out;
  out.U16(0);  // version
  out.U16(static_cast<uint32_t>(encodings.size()));
  const auto subtables_at = static_cast<uint32_t>(4 + 8 * encodings.size());
  for (const Encoding& encoding : encodings) {
    out.U16(encoding.platform);
    out.U16(encoding.encoding);
    out.U32(encoding.subtable == &format4 ? subtables_at
                                          : subtables_at + static_cast<uint32_t>(format4.size()));
  }
  return {"cmap", out.bytes + format4 + format12};
}

// The union of the glyphs' boxes; the cell where every glyph is blank.
Box FontBox(const Face& face) {
  Box all{0, -kDescentRows * kUnitsPerPixel, face.form.width * kUnitsPerPixel,
          kAscentRows * kUnitsPerPixel, true};
  for (const Box& box : face.boxes) {
    if (box.empty) continue;
    if (all.empty) all = box;
    all.x_min = std::min(all.x_min, box.x_min);
    all.y_min = std::min(all.y_min, box.y_min);
    all.x_max = std::max(all.x_max, box.x_max);
    all.y_max = std::max(all.y_max, box.y_max);
  }
  return all;
}

int Advance(const Face& face) { return face.form.width * kUnitsPerPixel; }

Table Head(const Face& face) {
  const Box box = FontBox(face);
  const int64_t date = std::clamp(face.modified, kEarliestDate, kLatestDate) + kSeconds1904To1970;
  Writer out;
  out.U32(kVersion1);
  out.U32(kVersion1);  // fontRevision
  out.U32(0);          // checkSumAdjustment, set once the file is whole
  out.U32(kHeadMagic);
  // Baseline at y 0, left side bearing point at x 0, whole pixels an em.
  out.U16(0x000B);
  out.U16(kUnitsPerEm);
  out.U64(static_cast<uint64_t>(date));  // created
  out.U64(static_cast<uint64_t>(date));  // modified
  out.I16(box.x_min);
  out.I16(box.y_min);
  out.I16(box.x_max);
  out.I16(box.y_max);
  out.U16(0);  // macStyle: regular
  out.U16(kPixelsPerEm);
  out.I16(2);  // fontDirectionHint: left to right and neutral
  out.I16(face.long_offsets ? 1 : 0);
  out.I16(0);  // glyphDataFormat
  return {"head", out.bytes};
}

Table Hhea(const Face& face) {
  int min_left = 0, min_right = 0, max_extent = 0;
  bool first = true;
  for (const Box& glyph : face.boxes) {
    if (glyph.empty) continue;
    min_left = first ? glyph.x_min : std::min(min_left, glyph.x_min);
    min_right =
        first ? Advance(face) - glyph.x_max : std::min(min_right, Advance(face) - glyph.x_max);
    max_extent = first ? glyph.x_max : std::max(max_extent, glyph.x_max);
    first = false;
  }
  Writer out;
  out.U32(kVersion1);
  out.I16(kAscentRows * kUnitsPerPixel);
  out.I16(-kDescentRows * kUnitsPerPixel);
  out.I16(0);  // lineGap: the cells of one line touch the next's, as on the screen
  out.U16(static_cast<uint32_t>(Advance(face)));
  out.I16(min_left);
  out.I16(min_right);
  out.I16(max_extent);
  out.I16(1);  // caretSlopeRise and Run: upright
  out.I16(0);
  out.I16(0);  // caretOffset
  for (int reserved = 0; reserved < 4; ++reserved) out.I16(0);
  out.I16(0);  // metricDataFormat
  out.U16(static_cast<uint32_t>(face.boxes.size()));
  return {"hhea", out.bytes};
}

Table Hmtx(const Face& face) {
  Writer out;
  for (const Box& box : face.boxes) {
    out.U16(static_cast<uint32_t>(Advance(face)));
    out.I16(box.empty ? 0 : box.x_min);
  }
  return {"hmtx", out.bytes};
}

// The rows of ink above the baseline of a character's glyph: OS/2's x and cap heights.
int InkHeight(const Face& face, const std::vector<Mapping>& map, char32_t character) {
  const int glyph = GlyphOfCharacter(map, character);
  for (int row = 0; glyph != 0 && row < kAscentRows; ++row) {
    for (int column = 0; column < face.form.width; ++column) {
      if (Dot(*face.font, glyph, row, column, face.form.width)) return kAscentRows - row;
    }
  }
  return 0;
}

// OS/2's Unicode ranges that code page 437 and the console's fonts reach into.
struct UnicodeRange {
  char32_t first, last;
  int bit;
};
constexpr UnicodeRange kUnicodeRanges[] = {
    {0x0000, 0x007F, 0},   // Basic Latin
    {0x0080, 0x00FF, 1},   // Latin-1 Supplement
    {0x0100, 0x017F, 2},   // Latin Extended-A
    {0x0180, 0x024F, 3},   // Latin Extended-B
    {0x0250, 0x02AF, 4},   // IPA Extensions
    {0x02B0, 0x02FF, 5},   // Spacing Modifier Letters
    {0x0300, 0x036F, 6},   // Combining Diacritical Marks
    {0x0370, 0x03FF, 7},   // Greek and Coptic
    {0x0400, 0x052F, 9},   // Cyrillic and its Supplement
    {0x0530, 0x058F, 10},  // Armenian
    {0x0590, 0x05FF, 11},  // Hebrew
    {0x0600, 0x06FF, 13},  // Arabic
    {0x0E00, 0x0E7F, 24},  // Thai
    {0x10A0, 0x10FF, 26},  // Georgian
    {0x1E00, 0x1EFF, 29},  // Latin Extended Additional
    {0x1F00, 0x1FFF, 30},  // Greek Extended
    {0x2000, 0x206F, 31},  // General Punctuation
    {0x2070, 0x209F, 32},  // Superscripts and Subscripts
    {0x20A0, 0x20CF, 33},  // Currency Symbols
    {0x2100, 0x214F, 35},  // Letterlike Symbols
    {0x2150, 0x218F, 36},  // Number Forms
    {0x2190, 0x21FF, 37},  // Arrows
    {0x2200, 0x22FF, 38},  // Mathematical Operators
    {0x2300, 0x23FF, 39},  // Miscellaneous Technical
    {0x2400, 0x243F, 40},  // Control Pictures
    {0x2460, 0x24FF, 42},  // Enclosed Alphanumerics
    {0x2500, 0x257F, 43},  // Box Drawing
    {0x2580, 0x259F, 44},  // Block Elements
    {0x25A0, 0x25FF, 45},  // Geometric Shapes
    {0x2600, 0x26FF, 46},  // Miscellaneous Symbols
    {0x2700, 0x27BF, 47},  // Dingbats
    {0xE000, 0xF8FF, 60},  // Private Use Area
    {0xFB50, 0xFDFF, 63},  // Arabic Presentation Forms-A
    {0xFE70, 0xFEFF, 67},  // Arabic Presentation Forms-B
    {0xFFF0, 0xFFFF, 69},  // Specials
    {0x10000, 0x10FFFF, 57},  // Non-Plane 0: characters past the Basic Multilingual Plane
    {0x1200, 0x137F, 75},  // Ethiopic
    {0x2800, 0x28FF, 82},  // Braille Patterns
};
constexpr int kCodePage437Bit = 63;

Table Os2(const Face& face, const std::vector<Mapping>& map) {
  std::array<uint32_t, 4> unicode_ranges{};
  for (const Mapping& mapping : map) {
    for (const UnicodeRange& range : kUnicodeRanges) {
      if (mapping.character >= range.first && mapping.character <= range.last) {
        unicode_ranges[range.bit / 32] |= 1u << (range.bit % 32);
      }
    }
  }
  const int half_em = kUnitsPerEm / 2;
  Writer out;
  out.U16(4);
  out.I16(Advance(face));  // xAvgCharWidth
  out.U16(400);            // usWeightClass: regular
  out.U16(5);              // usWidthClass: medium
  out.U16(0);              // fsType: installable
  // Sub- and superscripts at half size, an eighth of an em below the baseline and three above.
  for (int offset : {kUnitsPerEm / 8, 3 * kUnitsPerEm / 8}) {
    out.I16(half_em);
    out.I16(half_em);
    out.I16(0);
    out.I16(offset);
  }
  out.I16(kUnitsPerPixel);      // yStrikeoutSize: one dot
  out.I16(4 * kUnitsPerPixel);  // yStrikeoutPosition: across the lower case
  out.I16(0);                   // sFamilyClass
  // PANOSE: Latin text, monospaced; the rest any.
  constexpr uint8_t kPanose[10] = {2, 0, 0, 9, 0, 0, 0, 0, 0, 0};
  for (uint8_t digit : kPanose) out.U8(digit);
  for (uint32_t range : unicode_ranges) out.U32(range);
  out.Tag("    ");  // achVendID: none
  out.U16(0x00C0);  // fsSelection: REGULAR, USE_TYPO_METRICS
  // A font that maps nothing claims the last character alone.
  // Characters past U+FFFF count as U+FFFF.
  out.U16(map.empty() ? 0xFFFF : std::min<uint32_t>(map.front().character, 0xFFFF));
  out.U16(map.empty() ? 0xFFFF : std::min<uint32_t>(map.back().character, 0xFFFF));
  out.I16(kAscentRows * kUnitsPerPixel);    // sTypoAscender
  out.I16(-kDescentRows * kUnitsPerPixel);  // sTypoDescender
  out.I16(0);                               // sTypoLineGap
  out.U16(kAscentRows * kUnitsPerPixel);    // usWinAscent
  out.U16(kDescentRows * kUnitsPerPixel);   // usWinDescent
  out.U32(0);                               // ulCodePageRange1
  out.U32(1u << (kCodePage437Bit - 32));
  out.I16(InkHeight(face, map, 'x') * kUnitsPerPixel);  // sxHeight
  out.I16(InkHeight(face, map, 'H') * kUnitsPerPixel);  // sCapHeight
  out.U16(0);                                      // usDefaultChar: .notdef
  out.U16(' ');                                    // usBreakChar
  out.U16(0);                                      // usMaxContext: no layout features
  return {"OS/2", out.bytes};
}

std::u32string Ascii(const std::string& text) { return std::u32string(text.begin(), text.end()); }

// The family's characters: a control character (a line break in a file's name) becomes _, a
// byte that is no UTF-8 the replacement character.
std::u32string FamilyOf(const std::string& name) {
  std::u32string family;
  for (size_t at = 0; at < name.size();) {
    const size_t start = at;
    const long character = platform::DecodeUtf8(name, at);
    if (character < 0) {
      at = start + 1;
      family += kReplacementCharacter;
    } else {
      const bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
      family += control ? U'_' : static_cast<char32_t>(character);
    }
  }
  if (family.size() > kMaxNameCharacters) {
    throw UsageError("the font's name has " + std::to_string(family.size()) +
                     " characters; a font takes at most " + std::to_string(kMaxNameCharacters));
  }
  return family.empty() ? Ascii(kManufacturer) : family;
}

// What PostScript allows in a name: ASCII letters, digits and hyphens, at most 63.
std::u32string PostScriptName(const std::u32string& family) {
  std::u32string name;
  for (char32_t character : family) {
    const bool kept = (character >= 'A' && character <= 'Z') ||
                      (character >= 'a' && character <= 'z') ||
                      (character >= '0' && character <= '9') || character == '-';
    if (kept && name.size() < kMaxPostScriptName) name += character;
  }
  return name.empty() ? Ascii(kManufacturer) : name;
}

Table Name(const Face& face) {
  const std::u32string family = FamilyOf(face.form.name);
  const std::u32string cell =
      Ascii(std::to_string(face.form.width) + "x" + std::to_string(kCellRows));
  struct Record {
    uint32_t id;
    std::u32string text;
  };
  const Record names[] = {
      {1, family},
      {2, U"Regular"},
      {3, Ascii(kManufacturer) + U": " + family + U" " + cell},  // unique identifier
      {4, family},                                               // full name
      {5, Ascii(kVersionName)},
      {6, PostScriptName(family)},
      {8, Ascii(kManufacturer)},
      {10, U"A VGA text mode font of " + cell + U" dots, code page 437"},  // description
  };
  constexpr size_t kCount = sizeof names / sizeof names[0];
  Writer records, strings;
  for (const Record& name : names) {
    const size_t at = strings.size();
    for (char32_t character : name.text) {
      if (character > 0xFFFF) {
        strings.U16(0xD800 + ((character - 0x10000) >> 10));
        strings.U16(0xDC00 + ((character - 0x10000) & 0x3FF));
      } else {
        strings.U16(character);
      }
    }
    records.U16(3);      // Windows
    records.U16(1);      // Unicode BMP, as UTF-16
    records.U16(0x409);  // English (United States)
    records.U16(name.id);
    records.U16(static_cast<uint32_t>(strings.size() - at));
    records.U16(static_cast<uint32_t>(at));
  }
  Writer out;
  out.U16(0);
  out.U16(kCount);
  out.U16(6 + 12 * kCount);
  return {"name", out.bytes + records.bytes + strings.bytes};
}

// Format 2: each glyph's name as a string of the table's own, .notdef as the standard name 0.
// A glyph is named by the first character the map gives it (GlyphName), "glyphN" without one.
Table Post(const Face& face, const std::vector<Mapping>& map) {
  constexpr uint32_t kFirstOwnName = 258;  // after the standard Macintosh names
  const auto count = static_cast<int>(face.boxes.size());
  std::vector<char32_t> named(static_cast<size_t>(count));
  for (int glyph = 1; glyph < count; ++glyph) {
    for (char32_t character : CharactersOf(*face.font, static_cast<size_t>(glyph))) {
      if (named[glyph] == 0 && character != 0 && GlyphOfCharacter(map, character) == glyph) {
        named[glyph] = character;
      }
    }
  }
  Writer names, indices;
  indices.U16(static_cast<uint32_t>(count));
  indices.U16(0);
  for (int glyph = 1; glyph < count; ++glyph) {
    const std::string name =
        named[glyph] != 0 ? GlyphName(named[glyph]) : "glyph" + std::to_string(glyph);
    indices.U16(kFirstOwnName + static_cast<uint32_t>(glyph - 1));
    names.U8(static_cast<uint32_t>(name.size()));
    names.bytes += name;
  }
  Writer out;
  out.U32(0x00020000);
  out.U32(0);  // italicAngle
  // The underline's top edge on the cell's last row, a dot thick.
  out.I16(-(kDescentRows - 1) * kUnitsPerPixel);
  out.I16(kUnitsPerPixel);
  out.U32(1);  // isFixedPitch
  for (int memory = 0; memory < 4; ++memory) out.U32(0);
  return {"post", out.bytes + indices.bytes + names.bytes};
}

}  // namespace

int GlyphCount(const ConsoleFont& font) {
  if (font.glyphs.size() > kMaxGlyphs) {
    throw Failure("the base font has " + std::to_string(font.glyphs.size()) +
                  " glyphs; OpenType numbers at most " + std::to_string(kMaxGlyphs));
  }
  return static_cast<int>(font.glyphs.size());
}

bool Dot(const ConsoleFont& font, int glyph, int row, int column, int width) {
  const int source = SourceOf(font, glyph);
  return source >= 0 &&
         (CellRow(source, font.glyphs[source][row], width) & (0x8000 >> column)) != 0;
}

void Writer::U16(uint32_t value) {
  U8(value >> 8);
  U8(value);
}

void Writer::U32(uint32_t value) {
  U16(value >> 16);
  U16(value);
}

void Writer::U64(uint64_t value) {
  U32(static_cast<uint32_t>(value >> 32));
  U32(static_cast<uint32_t>(value));
}

std::string FontBytes(const Face& face, std::vector<Table> own) {
  const std::vector<Mapping> map = CharacterMap(*face.font);
  std::vector<Table> tables = std::move(own);
  tables.insert(tables.end(), {Cmap(map), Head(face), Hhea(face), Hmtx(face), Name(face),
                               Os2(face, map), Post(face, map)});
  std::sort(tables.begin(), tables.end(),
            [](const Table& a, const Table& b) { return a.tag < b.tag; });
  const auto count = static_cast<uint32_t>(tables.size());
  Writer directory, data;
  directory.U32(kVersion1);
  directory.U16(count);
  SearchFields(directory, count, 16);
  const size_t data_at = 12 + 16 * size_t{count};
  size_t head_at = 0;
  for (const Table& table : tables) {
    if (table.tag == "head") head_at = data_at + data.size();
    directory.Tag(table.tag);
    directory.U32(Checksum(table.bytes));
    directory.U32(static_cast<uint32_t>(data_at + data.size()));
    directory.U32(static_cast<uint32_t>(table.bytes.size()));
    data.bytes += table.bytes;
    data.bytes.resize((data.size() + 3) / 4 * 4, '\0');
  }
  std::string file = directory.bytes + data.bytes;
  Writer adjustment;
  adjustment.U32(kChecksumTotal - Checksum(file));
  file.replace(head_at + kAdjustmentAt, 4, adjustment.bytes);
  return file;
}

}  // namespace glyphfont::sfnt
