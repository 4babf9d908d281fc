#include "fontcore/font_file.h"

int OpenFontFile(std::string_view name, platform::DosFile& file) {
  return pc::FileOpen(name, platform::OpenMode::kRead, file);
}

int CreateFontFile(std::string_view name, platform::DosFile& file) {
  return pc::FileCreate(name, file);
}

int ReadFontRecord(platform::DosFile& file, GlyphGrid& glyph) {
  return pc::ReadRecord(file, glyph.data(), RECORD_SIZE);
}

int WriteFontRecord(platform::DosFile& file, const GlyphGrid& glyph) {
  return pc::WriteRecord(file, glyph.data(), RECORD_SIZE);
}

int CloseFontFile(platform::DosFile& file) { return pc::FileClose(file); }
