// Text from the command line on any bytes: the sample of a font sheet and the characters that
// `show` draws, decoded from UTF-8 and drawn with the built-in font.
#include <string>

#include "tests/fuzz/glyphfont_input.h"
#include "tools/glyphfont/arguments.h"
#include "tools/glyphfont/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const glyphfont::ConsoleFont font = glyphfont::ConsoleFontOf(glyphfont::BuiltinDesign());
  ReadAsGlyphfont(data, size, [](const std::vector<uint8_t>& bytes, glyphfont::Warnings&) {
    const std::u32string text =
        glyphfont::DecodeArgument(std::string(bytes.begin(), bytes.end()), "--text");
    if (text.size() <= glyphfont::kMaxSampleLength) {
      const int width = bytes.size() % 3 == 0 ? glyphfont::kNineDotWidth : glyphfont::kNarrowWidth;
      (void)glyphfont::DrawSheet(font, glyphfont::kMinScale, text, width);
    }
    std::vector<int> codes;
    for (char32_t character : text) {
      if (character >= ' ' && character <= glyphfont::kLastCode) codes.push_back(int(character));
    }
    (void)glyphfont::TextArt(font, codes, bytes.size() % 2 == 0, 80);
  });
  return 0;
}
