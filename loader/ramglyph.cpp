#include "loader/ramglyph.h"

#include <algorithm>
#include <vector>

#include "fontcore/font_file.h"
#include "fontcore/glyph.h"
#include "fontcore/other_formats.h"
#include "platform/pc.h"
#include "uikit/screen.h"

namespace {

std::string FontFileName;

// The whole file is read before the first character is loaded: a file that ends early then
// leaves the adapter as it was, not holding half of one font and half of another, and a font of
// another format is told before any of it is loaded as glyph rows.
std::vector<uint8_t> FontFileBytes;

void StopOnError(int error) {
  if (error != platform::dos_error::kNone) pc::RunError(error);
}

}  // namespace

void FatalExit(std::string_view message, int exit_code) {
  pc::Sound(1200);
  pc::Delay(600);
  pc::NoSound();
  pc::WriteLn(" FATAL: " + std::string(message));
  pc::WriteLn();
  pc::Halt(exit_code);
}

std::string UpperName(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

void RamglyphMain() {
  pc::WriteLn();
  pc::WriteLn();
  pc::WriteLn("RAMGLYPH  for  VGA adapters");
  pc::WriteLn("---------------------------");
  pc::WriteLn();
  SND_CLK();

  if (pc::ParamCount() == 0) FatalExit("font name missing");
  const std::string argument = pc::ParamStr(1);
  if (!FIL_EXI(argument)) FatalExit("file '" + argument + "' not found");
  FontFileName = UpperName(argument);

  platform::DosFile file;
  StopOnError(OpenFontFile(FontFileName, file));
  pc::WriteLn("    Font name : " + FontFileName);
  pc::WriteLn();
  pc::WriteLn("--------------------------------");
  pc::WriteLn();
  StopOnError(ReadRestOfFile(file, FontFileBytes));
  StopOnError(CloseFontFile(file));
  // The command that converts it names the file as the user typed it, for the shell.
  const OtherFormat other_format = OtherFontFormat(FontFileBytes);
  if (other_format.found()) {
    FatalExit(OtherFormatMessage(argument, other_format), platform::dos_error::kDiskReadError);
  }
  if (FontFileBytes.size() < size_t{FONT_COUNT} * RECORD_SIZE) {
    pc::RunError(platform::dos_error::kDiskReadError);
  }
  for (int k = 1; k <= FONT_COUNT; ++k) {
    GlyphGrid record;
    std::copy_n(FontFileBytes.begin() + (k - 1) * RECORD_SIZE, RECORD_SIZE, record.begin());
    LoadCharShape(static_cast<uint8_t>(kFirstFontCode + k - 1), PackGlyph(record));
  }

  pc::WriteLn();
  SND_HI();
  pc::WriteLn(FontFileName + " was loaded into Video RAM.");
  pc::WriteLn();
}
