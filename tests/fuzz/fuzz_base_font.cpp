// A base font of any format (PSF, BDF, PCF or raw, gzip-compressed too) under the built-in
// design, written in every format that takes one as export writes it, and each output checked:
// a font written and not refused must be valid, so a fault of a writer is a find as a crash is.
// The design's glyphs are where the table puts them or a warning says why not; a PSF reads back
// as the font it was written of; the BDF and the hex are read by glyphfont's readers; FreeType
// loads the OTB and the TTF, maps each character of the table to a glyph that lists it and
// draws every glyph in the cell. The input's first 8 bytes are the design's date, as seconds
// since 1970 (little-endian, signed); the base font follows.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/glyphfont_input.h"
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

namespace {

using glyphfont::ConsoleFont;

[[noreturn]] void Fault(const std::string& what) {
  std::fprintf(stderr, "fuzz_base_font: %s\n", what.c_str());
  std::abort();
}

// Glyphfont's own reader on what it wrote: a refusal is a fault.
template <typename Read>
void ExpectReads(const char* format, const Read& read) {
  try {
    read();
  } catch (const glyphfont::Failure& refusal) {
    Fault(std::string("the ") + format + " written is refused: " + refusal.what());
  }
}

bool Lists(const ConsoleFont& font, size_t glyph, char32_t character) {
  if (glyph >= font.glyphs.size()) return false;
  const std::vector<char32_t> characters = glyphfont::CharactersOf(font, glyph);
  return std::find(characters.begin(), characters.end(), character) != characters.end();
}

// Each of the 94 that the base font lists is drawn by a glyph that lists it, unless a warning
// names it.
void ExpectDesignPlaced(const ConsoleFont& font, const glyphfont::Design& design,
                        const glyphfont::Warnings& warnings) {
  for (int code = glyphfont::kFirstCode; code <= glyphfont::kLastCode; ++code) {
    const std::string name = glyphfont::CharName(code);
    const bool told = std::any_of(warnings.begin(), warnings.end(), [&name](const std::string& w) {
      return w.find(name) != std::string::npos;
    });
    bool listed = false, drawn = false;
    for (size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
      if (font.table.empty() ? glyph != static_cast<size_t>(code) : !Lists(font, glyph, code)) {
        continue;
      }
      listed = true;
      drawn = drawn || font.glyphs[glyph] == glyphfont::GlyphOf(design, code);
    }
    if (listed && !drawn && !told) Fault("the design of " + name + " is lost without a word");
  }
}

void ExpectPsfReadsBack(const std::string& written, const ConsoleFont& font, const char* version) {
  ConsoleFont read;
  ExpectReads(version, [&] {
    read = glyphfont::BaseFontOf(
        glyphfont::ReadPsf(std::vector<uint8_t>(written.begin(), written.end()), "written.psf"),
        "written.psf");
  });
  if (read.glyphs != font.glyphs || read.table != font.table) {
    Fault(std::string(version) + " written does not read back as the font");
  }
}

uint32_t BigEndian(const std::vector<FT_Byte>& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | bytes.at(at + static_cast<size_t>(i));
  return value;
}

// FreeType mends a cmap subtable whose length is wrong and takes segments out of order, which
// stricter readers (OTS, fontTools) refuse: those are checked here.
void ExpectCmapLengths(FT_Face face) {
  FT_ULong size = 0;
  if (FT_Load_Sfnt_Table(face, TTAG_cmap, 0, nullptr, &size) != 0) Fault("no cmap");
  std::vector<FT_Byte> cmap(size);
  FT_Load_Sfnt_Table(face, TTAG_cmap, 0, cmap.data(), &size);
  const uint32_t count = BigEndian(cmap, 2, 2);
  for (uint32_t record = 0; record < count; ++record) {
    const uint32_t at = BigEndian(cmap, 4 + 8 * record + 4, 4);
    const uint32_t format = BigEndian(cmap, at, 2);
    const uint32_t length = format == 12 ? BigEndian(cmap, at + 4, 4) : BigEndian(cmap, at + 2, 2);
    if (at + uint64_t{length} > size) Fault("a cmap subtable runs past the table");
    if (format != 4) continue;
    const uint32_t segments = BigEndian(cmap, at + 6, 2) / 2;
    if (length != 16 + 8 * segments) Fault("format 4's length is not that of its segments");
    // The segments' ends rise, the last at U+FFFF, as readers search them.
    for (uint32_t segment = 1; segment < segments; ++segment) {
      if (BigEndian(cmap, at + 14 + 2 * segment, 2) <= BigEndian(cmap, at + 12 + 2 * segment, 2)) {
        Fault("format 4's segments are out of order");
      }
    }
    if (segments == 0 || BigEndian(cmap, at + 12 + 2 * segments, 2) != 0xFFFF) {
      Fault("format 4's last segment does not end at U+FFFF");
    }
  }
}

// The OTB or TTF as FreeType reads it.
void ExpectFreeTypeReads(const std::string& written, const ConsoleFont& font, bool bitmap) {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) Fault("FreeType does not start");
    return made;
  }();
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(written.data()),
                         static_cast<FT_Long>(written.size()), 0, &face) != 0) {
    Fault("FreeType does not open the font");
  }
  const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
  if (head == nullptr || head->Created[0] != 0 || head->Modified[0] != 0) {
    Fault("head's dates are past their lower 32 bits, which readers take");
  }
  ExpectCmapLengths(face);
  if (face->num_glyphs != static_cast<FT_Long>(font.glyphs.size())) {
    Fault("FreeType counts " + std::to_string(face->num_glyphs) + " glyphs");
  }
  // Every character of a glyph but .notdef maps to a glyph that lists it, and nothing else maps.
  bool maps = false;
  for (size_t glyph = 1; glyph < font.glyphs.size(); ++glyph) {
    for (char32_t character : glyphfont::CharactersOf(font, glyph)) maps = maps || character != 0;
  }
  if (maps) {
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) Fault("no Unicode map FreeType takes");
    for (size_t glyph = 1; glyph < font.glyphs.size(); ++glyph) {
      for (char32_t character : glyphfont::CharactersOf(font, glyph)) {
        const FT_UInt mapped = FT_Get_Char_Index(face, character);
        if (character != 0 && (mapped == 0 || !Lists(font, mapped, character))) {
          Fault("U+" + std::to_string(character) + " maps to glyph " + std::to_string(mapped));
        }
      }
    }
    // Each map that FreeType takes, the full one and the BMP's format 4 that every reader
    // knows, which must be among them.
    bool bmp_map = false;
    for (FT_Int charmap = 0; charmap < face->num_charmaps; ++charmap) {
      FT_Set_Charmap(face, face->charmaps[charmap]);
      bmp_map = bmp_map || (face->charmaps[charmap]->platform_id == 3 &&
                            face->charmaps[charmap]->encoding_id == 1);
      FT_UInt mapped = 0;
      for (FT_ULong character = FT_Get_First_Char(face, &mapped); mapped != 0;
           character = FT_Get_Next_Char(face, character, &mapped)) {
        if (!Lists(font, mapped, static_cast<char32_t>(character))) {
          Fault("U+" + std::to_string(character) + " maps to glyph " + std::to_string(mapped) +
                ", which does not list it");
        }
      }
    }
    if (!bmp_map) Fault("FreeType takes no map of Windows' Unicode BMP encoding");
  }
  if (bitmap ? FT_Select_Size(face, 0) != 0 : FT_Set_Pixel_Sizes(face, 0, 16) != 0) {
    Fault("FreeType takes no size of 16 pixels");
  }
  for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
    if (FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_RENDER) != 0) {
      Fault("FreeType does not draw glyph " + std::to_string(glyph));
    }
    const FT_Bitmap& drawn = face->glyph->bitmap;
    if (drawn.width > glyphfont::kNarrowWidth || drawn.rows > glyphfont::kCellRows ||
        face->glyph->advance.x != glyphfont::kNarrowWidth * 64) {
      Fault("glyph " + std::to_string(glyph) + " is drawn outside its cell");
    }
  }
  FT_Done_Face(face);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  uint64_t date = 0;
  for (int i = 7; i >= 0; --i) date = date << 8 | data[i];
  const auto modified = static_cast<int64_t>(date);
  ReadAsGlyphfont(data + 8, size - 8, [modified](const std::vector<uint8_t>& bytes,
                                                glyphfont::Warnings& warnings) {
    const ConsoleFont base =
        glyphfont::ReadBaseFont(glyphfont::Unpack(bytes, "fuzz.font"), "fuzz.font", warnings);
    const glyphfont::Design design = glyphfont::BuiltinDesign();
    const ConsoleFont placed = glyphfont::ConsoleFontOf(design, base, warnings);
    ExpectDesignPlaced(placed, design, warnings);

    ConsoleFont font = placed;
    glyphfont::DropUnheldCharacters(font, U"", "PSF2", warnings);
    ExpectPsfReadsBack(glyphfont::Psf2Bytes(font), font, "PSF2");
    const std::string hex = glyphfont::HexBytes(font);
    ExpectReads("hex", [&hex] {
      glyphfont::Warnings read_warnings;
      glyphfont::LeftOut left_out;
      // A font whose table lists no character has no line of hex.
      if (!hex.empty()) {
        (void)glyphfont::DesignOf(
            glyphfont::ReadHex(std::vector<uint8_t>(hex.begin(), hex.end()), "written.hex"), {},
            "written.hex", read_warnings, left_out);
      }
    });
    const std::string bdf = glyphfont::BdfBytes(font, {"fuzz", glyphfont::kNarrowWidth, true});
    ExpectReads("BDF", [&bdf] {
      (void)glyphfont::BaseFontOf(
          glyphfont::ReadBdf(std::vector<uint8_t>(bdf.begin(), bdf.end()), "written.bdf"),
          "written.bdf");
    });

    font = placed;
    glyphfont::DropUnheldCharacters(font, glyphfont::kPsf1Markers, "PSF1", warnings);
    std::string psf1;
    try {
      psf1 = glyphfont::Psf1Bytes(font);
    } catch (const glyphfont::Failure&) {
      // A font PSF1 cannot hold is refused.
    }
    if (!psf1.empty()) ExpectPsfReadsBack(psf1, font, "PSF1");

    font = placed;
    glyphfont::DropUnheldCharacters(font, glyphfont::kCmapEnd, "OpenType", warnings);
    const glyphfont::ExportForm form{"fuzz", glyphfont::kNarrowWidth, false};
    ExpectFreeTypeReads(glyphfont::OtbBytes(font, form, modified), font, true);
    ExpectFreeTypeReads(glyphfont::TtfBytes(font, form, modified), font, false);
  });
  return 0;
}
