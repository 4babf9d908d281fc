#pragma once
// The font file: the patterns of the 94 printable characters, codes 33 to 126, as 94 records of
// 128 bytes with nothing before, between or after them. Record k (1-based) holds code k + 32,
// byte for byte as its GlyphGrid lies in memory. Bytes after the 94th record are never read.
//
// Every procedure returns 0 or the DOS error number and never stops the program, so that each
// caller decides: RAMGLYPH ends with the run-time error, the editor's dialogs report it. A file
// that was opened or created is closed with CloseFontFile, after an error too.
#include <string_view>
#include <vector>

#include "fontcore/glyph.h"
#include "platform/pc.h"

inline constexpr int FONT_COUNT = 94;
inline constexpr int RECORD_SIZE = kGlyphBytes;
inline constexpr int kFirstFontCode = 33;  // the code of record 1

// Opens an existing font file for reading only: a read-only font file loads as well. 2, 3 or 5
// when it is missing, behind a missing folder, or cannot be read (a directory is 5).
int OpenFontFile(std::string_view name, platform::DosFile& file);

// Creates the file, or empties an existing one; 5 for a read-only file or a directory.
int CreateFontFile(std::string_view name, platform::DosFile& file);

// The next record into `glyph`; 100 when fewer than 128 bytes are left.
int ReadFontRecord(platform::DosFile& file, GlyphGrid& glyph);

// The rest of the file into `bytes`, to tell a font file from a font of another format
// (other_formats.h): at most kLargestOtherFont bytes, more of a longer file left unread.
int ReadRestOfFile(platform::DosFile& file, std::vector<uint8_t>& bytes);

// `glyph` as the next record; 101 when not all 128 bytes could be stored.
int WriteFontRecord(platform::DosFile& file, const GlyphGrid& glyph);

int CloseFontFile(platform::DosFile& file);
