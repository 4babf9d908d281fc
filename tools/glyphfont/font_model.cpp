/*
 * Turns glyphs between three shapes: a design of the 94 printable characters, a whole console font
 * with its table, and a font as a reader gives it. A ReadFont becomes a design through DesignOf,
 * which has PlaceRows decide where the rows go and CellOfRows copy them, or a base font through
 * BaseFontOf, which refuses what does not fit. A design becomes a console font through either
 * ConsoleFontOf, whose table DropUnheldCharacters can trim for one format. No state is kept
 * between calls: news for the user is appended to the caller's Warnings, and bad input is thrown
 * as Failure.
 */
#include "tools/glyphfont/font_model.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "platform/internal/host/builtin_font.h"
#include "platform/internal/host/cp437.h"
#include "platform/internal/host/vga_palette.h"
#include "tools/glyphfont/arguments.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont {

// The built-in font is one run of 16 bytes a code, so 'A' (65) is bytes 1040 to 1055. The code is
// not checked here; callers keep it within 0 to 255.
RowBytes BuiltinGlyph(int code) {
  RowBytes rows{};
  std::copy_n(platform::kBuiltinFont.begin() + code * kCellRows, kCellRows, rows.begin());
  return rows;
}

// Without a table only the first 256 positions have a meaning; a glyph at 256 or above then stands
// for nothing and gives an empty list. With a table, `glyph` must be a valid index into it.
std::vector<char32_t> CharactersOf(const ConsoleFont& font, size_t glyph) {
  if (!font.table.empty()) return font.table[glyph].characters;
  return glyph < kConsoleCodes ? platform::Cp437Characters(static_cast<int>(glyph))
                               : std::vector<char32_t>();
}

// All three vectors are sized to 256 first and then filled by code, so a glyph's position, origin
// and table entry share one index.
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

namespace {

// The codes of the 94 that a glyph's table entry lists, in its order; without a table, the
// glyph's own position when it is one of them.
std::vector<int> PrintableCodesOf(const ConsoleFont& font, size_t glyph) {
  // Callers rely on the order, since the first code is the fallback design, and on each code
  // appearing once, since the codes are also spelled out in warnings.
  std::vector<int> codes;
  if (font.table.empty()) {
    if (glyph >= kFirstCode && glyph <= kLastCode) codes.push_back(static_cast<int>(glyph));
    return codes;
  }
  for (char32_t character : font.table[glyph].characters) {
    const bool printable = character >= kFirstCode && character <= kLastCode;
    if (printable && std::find(codes.begin(), codes.end(), character) == codes.end()) {
      codes.push_back(static_cast<int>(character));
    }
  }
  return codes;
}

// "'A' (65)", "'A' (65) and 'B' (66)", "'A' (65), 'B' (66) and 'C' (67)".
std::string CharNames(const std::vector<int>& codes) {
  std::string names;
  for (size_t i = 0; i < codes.size(); ++i) {
    // The separator goes before each name, and the last-name test comes after the first-name test,
    // so a single name gets no " and ".
    names += (i == 0 ? "" : i + 1 == codes.size() ? " and " : ", ") + CharName(codes[i]);
  }
  return names;
}

bool IsSurrogate(char32_t character) { return character >= 0xD800 && character <= 0xDFFF; }

}  // namespace

// Works in two passes over the glyphs: the first places designs and notes which codes found a
// glyph, the second reports codes that lost theirs to another. The second has to wait, because a
// code passed over on one glyph may still be placed on a later one. Glyphs that list no printable
// character keep the base font's shape and origin.
ConsoleFont ConsoleFontOf(const Design& design, const ConsoleFont& base, Warnings& warnings) {
  ConsoleFont font = base;
  // Each glyph takes one design: that of the character at its own position when it lists it,
  // as import reads such a font, else that of the first it lists.
  std::vector<int> taken(font.glyphs.size());
  // `placed` marks codes whose design is on some glyph, `listed` those that some glyph names at
  // all. A code not listed is warned of in the first check and one listed but not placed in the
  // last loop, so no code is told in both.
  std::array<bool, kLastCode + 1> placed{};
  std::array<bool, kLastCode + 1> listed{};
  for (size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
    const std::vector<int> codes = PrintableCodesOf(font, glyph);
    if (codes.empty()) continue;
    const bool own = std::find(codes.begin(), codes.end(), static_cast<int>(glyph)) != codes.end();
    // Glyph 65 listing 'B' then 'A' takes 'A', its own position; glyph 200 with the same list
    // takes 'B', the first.
    taken[glyph] = own ? static_cast<int>(glyph) : codes.front();
    font.glyphs[glyph] = GlyphOf(design, taken[glyph]);
    font.origin[glyph] = Origin::kFontFile;
    placed[taken[glyph]] = true;
    for (int code : codes) listed[code] = true;
  }
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    if (!listed[code]) {
      warnings.push_back("the base font has no glyph for " + CharName(code) +
                         "; the font file's is left out");
    }
  }
  // A character listed only beside another on glyphs that take the other's design.
  for (size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
    // Zero means the first pass left the glyph alone; real entries are 33 or more.
    if (taken[glyph] == 0) continue;
    const std::vector<int> codes = PrintableCodesOf(font, glyph);
    std::vector<int> left_out;
    for (int code : codes) {
      // If glyph 5 lists 'A' and 'B' and no other glyph lists 'B', it took 'A' and `placed` is
      // false for 'B', so 'B' is reported here.
      if (!placed[code]) left_out.push_back(code);
    }
    for (int code : left_out) placed[code] = true;  // told once, at its first glyph
    if (left_out.empty()) continue;
    warnings.push_back("the base font's glyph " + std::to_string(glyph) + " stands for " +
                       CharNames(codes) + " and takes the design of " + CharName(taken[glyph]) +
                       "; the font file's " + CharNames(left_out) +
                       (left_out.size() == 1 ? " is" : " are") + " left out");
  }
  return font;
}

// Only the table changes; glyphs and origins stay, so an entry may end up empty but its glyph
// keeps its position.
void DropUnheldCharacters(ConsoleFont& font, std::u32string_view reserved,
                          const std::string& format, Warnings& warnings) {
  const auto held = [reserved](char32_t character) {
    return !IsSurrogate(character) && character <= kLastUnicode &&
           reserved.find(character) == std::u32string_view::npos;
  };
  int64_t characters = 0, sequences = 0;
  for (GlyphCharacters& entry : font.table) {
    // std::erase_if returns how many elements it removed, which gives the counts for the warning
    // without a second pass.
    characters += static_cast<int64_t>(std::erase_if(
        entry.characters, [&held](char32_t character) { return !held(character); }));
    sequences += static_cast<int64_t>(
        std::erase_if(entry.sequences, [&held](const std::u32string& sequence) {
          return !std::all_of(sequence.begin(), sequence.end(), held);
        }));
  }
  // Past this point at least one count is above zero, so `counts` has an element and
  // counts.front() below is valid.
  if (characters + sequences == 0) return;
  std::vector<std::string> counts;
  if (characters > 0) {
    counts.push_back(std::to_string(characters) + (characters == 1 ? " character" : " characters"));
  }
  if (sequences > 0) {
    counts.push_back(std::to_string(sequences) +
                     (sequences == 1 ? " sequence of characters" : " sequences of characters"));
  }
  std::string unheld = "surrogates U+D800-U+DFFF";
  for (char32_t character : reserved) {
    // Sixteen bytes are enough for any 32-bit value: four for ", U+", at most eight hex digits and
    // the terminator make 13.
    char name[16];
    std::snprintf(name, sizeof name, ", U+%04X", static_cast<unsigned>(character));
    unheld += name;
  }
  const bool one = characters + sequences == 1;
  warnings.push_back("the base font's table lists " + counts.front() +
                     (counts.size() > 1 ? " and " + counts.back() : "") + " that " + format +
                     " cannot hold (" + unheld + "); " + (one ? "it is" : "they are") +
                     " left out of the table written");
}

// The design starts uninitialised, which is sound because the loop writes every one of its 94
// entries.
Design BuiltinDesign() {
  Design design;
  for (int code = kFirstCode; code <= kLastCode; ++code) GlyphOf(design, code) = BuiltinGlyph(code);
  return design;
}

// The row fills the high byte and the 9th dot is bit 7. A row of FFh gives FF80h at width 9 for a
// code that ExtendsNinthDot accepts, and FF00h for other codes or at width 8. Bit 0 of the row is
// the 8th dot, so a row that ends blank never gains a 9th.
uint16_t CellRow(int code, uint8_t row, int width) {
  const bool ninth = width == kNineDotWidth &&
                     platform::ExtendsNinthDot(static_cast<uint8_t>(code)) && (row & 1) != 0;
  return static_cast<uint16_t>(row << 8 | (ninth ? 0x80 : 0));
}

// The code is cast to a single char, so this suits the printable ASCII codes it is called with.
std::string CharName(int code) {
  return "'" + std::string(1, static_cast<char>(code)) + "' (" + std::to_string(code) + ")";
}

// Two glyphs outside and one repeated give "2 glyphs outside codes 33-126 and 1 glyph of a
// character already taken were left out". The verb follows the total of the three counts, not the
// number of parts: two glyphs outside are one part but still "were".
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
  // A crop counts from 1 and includes its last row, while the placement counts from 0. Rows 3-16
  // of a 20-row glyph give first 2 and count 14.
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
  // Integer division puts the spare row of an odd height below: 14 rows start at row 1 with one
  // blank row after them, 13 also start at row 1 but leave two.
  placement.top = (kCellRows - placement.count) / 2;
  return placement;
}

// Runs in stages: index the table by character, choose a glyph for each code, count the glyphs
// nobody chose, then copy the chosen bitmaps. The placement comes first, so a height or crop that
// does not fit fails before any warning is added.
Design DesignOf(const ReadFont& font, const RowCrop& crop, const std::string& path,
                Warnings& warnings, LeftOut& left_out) {
  const RowPlacement placement = PlaceRows(font.rows, crop, path);
  const size_t count = font.glyphs();
  const bool has_table = !font.table.empty();
  // Where the table puts each printable character: the first glyph that lists it, and whether
  // the glyph at its own position lists it.
  std::array<int64_t, kLastCode + 1> first_glyph;
  // Glyph 0 is a valid choice, so -1 stands for none.
  first_glyph.fill(-1);
  std::array<bool, kLastCode + 1> at_own_position{};
  for (size_t glyph = 0; glyph < font.table.size(); ++glyph) {
    for (char32_t character : font.table[glyph].characters) {
      // The arrays end at index 126, so other characters must be skipped before they are used as
      // an index.
      if (character < kFirstCode || character > kLastCode) continue;
      if (first_glyph[character] < 0) first_glyph[character] = static_cast<int64_t>(glyph);
      if (glyph == character) at_own_position[character] = true;
    }
  }
  std::array<int64_t, kLastCode + 1> chosen;
  chosen.fill(-1);
  std::vector<bool> taken(count);
  // Held back so that they follow the reader's notes in `warnings`.
  Warnings choices;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    const bool positional = !has_table || (font.by_position && at_own_position[code]);
    // If glyphs 10 and 65 both list 'A', a font by position takes 65 and any other font with a
    // table takes 10. A code past the last glyph falls through to first_glyph, which is -1
    // throughout for a font without a table.
    int64_t glyph = positional && static_cast<size_t>(code) < count ? code : first_glyph[code];
    if (glyph < 0 && font.by_position && static_cast<size_t>(code) < count) {
      glyph = code;
      choices.push_back("the Unicode table has no " + CharName(code) + "; took glyph " +
                        std::to_string(glyph));
    }
    if (glyph < 0) {
      choices.push_back("the font has no glyph for " + CharName(code) + "; left it blank");
      continue;
    }
    chosen[code] = glyph;
    taken[static_cast<size_t>(glyph)] = true;
  }
  for (size_t glyph = 0; glyph < count; ++glyph) {
    if (taken[glyph]) continue;
    // Without a table each printable position the font has was chosen above, so what remains is
    // the space or outside the range.
    bool printable = false, space = !has_table && glyph == ' ';
    if (has_table) {
      for (char32_t character : font.table[glyph].characters) {
        printable = printable || (character >= kFirstCode && character <= kLastCode);
        space = space || character == ' ';
      }
    }
    // `printable` is set only from a table entry, so here the table exists and the entry has a
    // first character. Fonts by position may show a character on several glyphs, so they are
    // counted as repeated without a warning.
    if (printable && !font.by_position) {
      const int code = static_cast<int>(font.table[glyph].characters.front());
      warnings.push_back("the font has " + CharName(code) + " twice; took the first");
    }
    // A glyph that lists both a printable character and the space counts once, as repeated.
    ++(printable ? left_out.repeated : space ? left_out.spaces : left_out.outside);
  }
  warnings.insert(warnings.end(), font.notes.begin(), font.notes.end());
  warnings.insert(warnings.end(), choices.begin(), choices.end());
  // Zeroed so that codes without a glyph come out blank.
  Design design{};
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    if (chosen[code] < 0) continue;
    const size_t glyph = static_cast<size_t>(chosen[code]);
    // Faults are looked up only for chosen glyphs, so a bad bitmap elsewhere does not stop the
    // import.
    if (!font.faults.empty() && !font.faults[glyph].empty()) throw Failure(font.faults[glyph]);
    GlyphOf(design, code) = CellOfRows(font.rows_of(glyph), placement);
  }
  return design;
}

// Glyph 0 is code 33 and 'A' is glyph 32, so positions are not codes here; `by_position` stays
// false and DesignOf finds each glyph through the table.
ReadFont FontOfDesign(const Design& design) {
  ReadFont font;
  font.rows = kCellRows;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    font.bitmaps.insert(font.bitmaps.end(), GlyphOf(design, code).begin(),
                        GlyphOf(design, code).end());
    font.table.push_back({{static_cast<char32_t>(code)}, {}});
  }
  return font;
}

// The checks come before the copy, and the height check is what lets the loop below read exactly
// 16 rows a glyph. Unlike DesignOf, one faulty glyph refuses the whole font, since all of them are
// kept.
ConsoleFont BaseFontOf(const ReadFont& font, const std::string& path) {
  ExpectUnicodeCharset(font.charset, path);
  ExpectBaseFontRows(font.rows, path);
  const size_t count = font.glyphs();
  if (count > kMaxFontGlyphs) {
    throw Failure(path + ": more than " + std::to_string(kMaxFontGlyphs) +
                  " glyphs, more than a font has");
  }
  for (const std::string& fault : font.faults) {
    if (!fault.empty()) throw Failure(fault);
  }
  // A BDF may hold no character; no format is written without a glyph.
  if (count == 0) throw Failure(path + " holds no glyph");
  ConsoleFont whole;
  whole.glyphs.resize(count);
  whole.origin.assign(count, Origin::kBaseFont);
  // An empty table stays empty, which leaves the glyphs standing for their positions.
  whole.table = font.table;
  for (size_t glyph = 0; glyph < count; ++glyph) {
    std::copy_n(font.rows_of(glyph), kCellRows, whole.glyphs[glyph].begin());
  }
  return whole;
}

RowBytes CellOfRows(const uint8_t* rows, const RowPlacement& placement) {
  RowBytes cell{};
  // With first 2, count 14 and top 1, glyph rows 2 to 15 land on cell rows 1 to 14; rows 0 and 15
  // stay blank.
  std::copy_n(rows + placement.first, placement.count, cell.begin() + placement.top);
  return cell;
}

void ExpectCellFits(int64_t ascent, int64_t descent, const std::string& path) {
  // Each part is tested as well as the sum: 12 and 4 fit, 13 and 4 do not, and 18 and -2 are
  // refused though they add up to 16.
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
  // A font that names no charset passes. ISO8859-1 is accepted because its codes equal the first
  // 256 of Unicode, and Lower makes the comparison ignore case.
  if (!charset.empty() && Lower(charset) != "iso10646-1" && Lower(charset) != "iso8859-1") {
    throw Failure(path + ": its characters are encoded in " + charset +
                  ", not in Unicode (ISO10646-1) or ISO8859-1, so they cannot make its Unicode "
                  "table");
  }
}

}  // namespace glyphfont
