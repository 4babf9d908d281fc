// A C header for firmware, emulators and games: the 94 glyphs as a constant array of row bytes,
// valid C and C++.
#include <cctype>
#include <cstdio>

#include "platform/internal/host/cp437.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont {

namespace {

// The ASCII letters and digits of the name in lower case, each run of other characters one _
// between them. The identifiers made of it (NAME_glyphs, NAME_FIRST_CODE) are then none that C
// or C++ keeps for itself: none begins with _ or holds __, and the suffix makes each differ from
// every keyword. A name that begins with a digit or has no letter or digit begins with "font".
std::string Identifier(const std::string& name) {
  std::string identifier;
  bool gap = false;
  for (char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || !std::isalnum(byte)) {
      gap = true;
      continue;
    }
    if (gap && !identifier.empty()) identifier += '_';
    gap = false;
    identifier += static_cast<char>(std::tolower(byte));
  }
  if (identifier.empty()) return "font";
  return std::isdigit(static_cast<unsigned char>(identifier[0])) ? "font_" + identifier
                                                                 : identifier;
}

// The name as the comment shows it: a control character would break the line and a "*/" end
// the comment, so each such character (and a byte that is no UTF-8) becomes one _.
std::string CommentText(const std::string& name) {
  std::string text;
  for (size_t at = 0; at < name.size();) {
    const size_t start = at;
    const long character = platform::DecodeUtf8(name, at);
    if (character < 0) at = start + 1;
    const bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
    const bool ends_comment = character == '/' && !text.empty() && text.back() == '*';
    text += control || ends_comment ? std::string("_") : name.substr(start, at - start);
  }
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string CHeaderBytes(const Design& design, const std::string& name) {
  const std::string id = Identifier(name), macro = Upper(id), shown = CommentText(name);
  std::string header =
      "/* " + id + ": the font " + shown + " from Glyphcraft. The 94 printable characters,\n"
      "   codes 33 to 126, each 8x16: 16 row bytes, the top row first, bit 7 the leftmost\n"
      "   pixel. The glyph of code c is " + id + "_glyphs[c - " + macro + "_FIRST_CODE]. */\n"
      "#ifndef " + macro + "_FONT_H\n"
      "#define " + macro + "_FONT_H\n\n"
      "#define " + macro + "_FIRST_CODE 33\n"
      "#define " + macro + "_GLYPH_COUNT 94\n"
      "#define " + macro + "_GLYPH_HEIGHT 16\n\n"
      "static const unsigned char " + id + "_glyphs[94][16] = {\n";
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    char line[160];
    int used = std::snprintf(line, sizeof line, "    /* 0x%02X '%c' */ {", code, code);
    const RowBytes& rows = GlyphOf(design, code);
    for (int row = 0; row < kCellRows; ++row) {
      used += std::snprintf(line + used, sizeof line - used, "0x%02X%s", rows[row],
                            row + 1 < kCellRows ? ", " : "},\n");
    }
    header += line;
  }
  return header + "};\n\n#endif\n";
}

}  // namespace glyphfont
