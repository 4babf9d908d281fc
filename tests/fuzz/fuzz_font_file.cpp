// A font file of any bytes read as RAMGLYPH and the load dialog read it: the 94 records through
// the DOS services, each packed and loaded into the adapter, until one comes short.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fontcore/font_file.h"
#include "fontcore/glyph.h"
#include "tests/support/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test_support::TestMachine machine;
  const std::string path = machine.dir().File("FUZZ.SCR");
  test_support::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
  platform::DosFile file;
  if (OpenFontFile(path, file) != 0) return 0;
  GlyphGrid glyph{};
  for (int record = 1; record <= FONT_COUNT; ++record) {
    if (ReadFontRecord(file, glyph) != 0) break;
    LoadCharShape(static_cast<uint8_t>(kFirstFontCode + record - 1), PackGlyph(glyph));
  }
  CloseFontFile(file);
  return 0;
}
