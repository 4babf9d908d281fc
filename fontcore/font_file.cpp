#include "fontcore/font_file.h"

#include <algorithm>

#include "fontcore/other_formats.h"

int OpenFontFile(std::string_view name, platform::DosFile& file) {
  return pc::FileOpen(name, platform::OpenMode::kRead, file);
}

int CreateFontFile(std::string_view name, platform::DosFile& file) {
  return pc::FileCreate(name, file);
}

int ReadFontRecord(platform::DosFile& file, GlyphGrid& glyph) {
  return pc::ReadRecord(file, glyph.data(), RECORD_SIZE);
}

int ReadRestOfFile(platform::DosFile& file, std::vector<uint8_t>& bytes) {
  constexpr size_t kBlock = size_t{64} << 10;
  bytes.clear();
  while (bytes.size() < kLargestOtherFont) {
    const size_t had = bytes.size();
    bytes.resize(std::min(had + kBlock, kLargestOtherFont));
    size_t done = 0;
    const int error = pc::BlockRead(file, bytes.data() + had, bytes.size() - had, done);
    bytes.resize(had + done);
    if (error != platform::dos_error::kNone) return error;
    if (bytes.size() < std::min(had + kBlock, kLargestOtherFont)) break;  // the end of the file
  }
  return platform::dos_error::kNone;
}

int WriteFontRecord(platform::DosFile& file, const GlyphGrid& glyph) {
  return pc::WriteRecord(file, glyph.data(), RECORD_SIZE);
}

int CloseFontFile(platform::DosFile& file) { return pc::FileClose(file); }
