// Glyph names as font tools show them. The Adobe Glyph List For New Fonts names the characters of
// ASCII and Latin-1 but the no-break space and the soft hyphen, which go as uniXXXX like every
// character it does not name.
#include <array>
#include <cstdio>

#include "tools/glyphfont/font_model.h"

namespace glyphfont {

namespace {

constexpr char32_t kFirstAscii = 0x20;
constexpr char32_t kFirstLatin1 = 0xA0;

constexpr std::array<const char*, 0x7F - kFirstAscii> kAsciiNames = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",
    "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "braceleft", "bar", "braceright", "asciitilde"};

// nullptr where the list has no name.
constexpr std::array<const char*, 0x100 - kFirstLatin1> kLatin1Names = {
    nullptr, "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", nullptr, "registered",
    "macron", "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph",
    "periodcentered", "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter",
    "onehalf", "threequarters", "questiondown",
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla",
    "Egrave", "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex",
    "Idieresis", "Eth", "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis",
    "multiply", "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn",
    "germandbls",
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla",
    "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex",
    "idieresis", "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis",
    "divide", "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn",
    "ydieresis"};

}  // namespace

std::string GlyphName(char32_t character) {
  if (character >= kFirstAscii && character < kFirstAscii + kAsciiNames.size()) {
    return kAsciiNames[character - kFirstAscii];
  }
  if (character >= kFirstLatin1 && character < kFirstLatin1 + kLatin1Names.size() &&
      kLatin1Names[character - kFirstLatin1] != nullptr) {
    return kLatin1Names[character - kFirstLatin1];
  }
  // Beyond the first plane the AGL's form is uXXXXX.
  char name[16];
  std::snprintf(name, sizeof name, character > 0xFFFF ? "u%05X" : "uni%04X",
                static_cast<unsigned>(character));
  return name;
}

}  // namespace glyphfont
