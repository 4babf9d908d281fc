// The table of formats: one row a format, over the readers and writers of its own file. A new
// format is its file and its row here.
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont {

namespace {

void WriteBytes(const std::string& bytes, const std::string& out,
                const std::vector<std::string>& inputs) {
  WriteOutput(out, inputs, bytes);
}

void DropUnheld(ConsoleFont& font, const char* title, std::u32string_view reserved,
                Warnings& warnings) {
  DropUnheldCharacters(font, reserved, title, warnings);
}

const Format kPsf = {
    "psf", "psf", "PSF", "font", IsPsf, nullptr, nullptr, ReadPsf, true,
    [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
      WriteBytes(job.psf1 ? Psf1Bytes(job.font) : Psf2Bytes(job.font), out, inputs);
    },
    [](ConsoleFont& font, const ExportJob& job, Warnings& warnings) {
      DropUnheld(font, job.psf1 ? "PSF1" : "PSF2", job.psf1 ? kPsf1Markers : U"", warnings);
      // PSF2 holds any number of glyphs and other programs read such fonts, so it is written;
      // the warning tells that it is no console font. PSF1 refuses it.
      if (!job.psf1 && !ConsoleTakes(font)) {
        warnings.push_back("the base font has " + std::to_string(font.glyphs.size()) +
                           " glyphs, and so has the PSF written, but the Linux console takes "
                           "fonts of 256 or 512 glyphs alone");
      }
    },
    true, false, false, false, true,
    "  psf   PC Screen Font 1 or 2 of glyphs 8 dots wide and up to 32 rows, gzip-compressed\n"
    "        too (the console fonts of /usr/share/consolefonts); a font whose Unicode table\n"
    "        puts the characters elsewhere is read through the table.\n",
    "  psf   PC Screen Font 2 for the Linux console (setfont): 256 glyphs of 8x16 and a\n"
    "        Unicode table for code page 437; codes 33-126 from FONT.SCR, 32 blank, the\n"
    "        others from the built-in VGA font. --psf1 writes version 1 instead.\n"};

const Format kBdf = {
    "bdf", "bdf", "BDF", "font", IsBdf, nullptr, nullptr, ReadBdf, true,
    [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
      WriteBytes(BdfBytes(job.font, job.form), out, inputs);
    },
    [](ConsoleFont& font, const ExportJob&, Warnings& warnings) {
      DropUnheld(font, "BDF", U"", warnings);
    },
    false, true, true, true, true,
    "  bdf   BDF with a cell of 8 columns and at most 16 rows.\n",
    "  bdf   BDF 2.1 for X11's core fonts (bdftopcf, mkfontdir, xset +fp) and font tools:\n"
    "        the 94 characters and a blank space, the default character; --full all 256\n"
    "        codes of the console font by their Unicode characters.\n"};

const Format kPcf = {
    "pcf", "pcf", "PCF", "font", IsPcf, nullptr, nullptr, ReadPcf, true, nullptr, nullptr, false, false, false, false, false,
    "  pcf   PCF, X11's compiled BDF (/usr/share/fonts/X11/misc), read as a BDF.\n", ""};

const Format kRaw = {
    "raw", "f16", "raw", "font", nullptr,
    [](const std::string& path) { return RawHeightOfName(path) > 0; },
    // A base font of 4,096 bytes is 256 glyphs of 16 rows whatever its name.
    [](const std::vector<uint8_t>& bytes) { return bytes.size() == size_t{kConsoleCodes} * kCellRows; },
    [](const std::vector<uint8_t>& bytes, const std::string& path) {
      return ReadRaw(bytes, RawHeightOfName(path), path);
    },
    true,
    [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
      WriteBytes(RawBytes(job.font), out, inputs);
    },
    // Raw fonts hold no table.
    [](ConsoleFont&, const ExportJob&, Warnings&) {},
    true, false, false, false, true,
    "  raw   256 glyphs of row bytes (.f16, .f14, .f8, also .gz: the height from the name,\n"
    "        else from the size).\n",
    "  f16   the raw 4,096 bytes of 256 x 16 row bytes, as the VGA holds them.\n"};

const Format kPng = {
    "png", "png", "PNG", "picture", IsPng, nullptr, nullptr,
    ReadSheet,
    // A sheet holds the 94 alone, which the design replaces.
    false,
    [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
      const platform::PngPicture sheet = DrawSheet(job.font, job.scale, job.text, job.form.width);
      WriteOutput(out, inputs, [&sheet](const std::string& path, std::string& error) {
        return platform::WritePng(path, sheet.pixels.data(), sheet.width, sheet.height, error);
      });
    },
    nullptr, false, true, false, false, false,
    "  png   a sheet that `glyphfont export` wrote, retouched or not, of 8- or 9-dot glyphs.\n",
    "  png   a font sheet of the 94 glyphs, --scale N pixels a dot (1-16, default 4),\n"
    "        --text TEXT drawn with the font below them. `glyphfont import` reads it back.\n"};

const Format kCHeader = {
    "h", "h", "C header", "font", nullptr, nullptr, nullptr, nullptr, false,
    [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
      WriteBytes(CHeaderBytes(job.design, job.form.name), out, inputs);
    },
    nullptr, false, false, true, false, false, "",
    "  h     a C array of the 94 x 16 row bytes.\n"};

void DropUnheldOpenType(ConsoleFont& font, const ExportJob&, Warnings& warnings) {
  DropUnheld(font, "OpenType", kCmapEnd, warnings);
}

const Format kOtb = {
    "otb", "otb", "OTB", "font", nullptr, nullptr, nullptr, nullptr, false,
    [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
      WriteBytes(OtbBytes(job.font, job.form, job.modified), out, inputs);
    },
    DropUnheldOpenType, false, true, true, false, true, "",
    "  otb   OpenType bitmap font for GTK, Pango and others that take no BDF: 256 glyphs of\n"
    "        code page 437 as in psf, with a Unicode map, one strike of 16 pixels.\n"};

const Format kTtf = {
    "ttf", "ttf", "TTF", "font", nullptr, nullptr, nullptr, nullptr, false,
    [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
      WriteBytes(TtfBytes(job.font, job.form, job.modified), out, inputs);
    },
    DropUnheldOpenType, false, true, true, false, true, "",
    "  ttf   TrueType font for browsers and terminal emulators: the same glyphs, each dot a\n"
    "        square, exact at 16 pixels (12 points at 96 dpi) and its multiples, and as\n"
    "        bitmap strikes of 16 and 32 pixels, the cell that xterm and urxvt take.\n"};

const Format kHex = {
    "hex", "hex", "Unifont hex", "font", IsHex, nullptr, nullptr, ReadHex, true,
    [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
      WriteBytes(HexBytes(job.font), out, inputs);
    },
    [](ConsoleFont& font, const ExportJob&, Warnings& warnings) {
      DropUnheld(font, "Unifont hex", U"", warnings);
    },
    false, false, false, false, true,
    "  hex   GNU Unifont's .hex: U+0021-U+007E of its 8x16 glyphs.\n",
    "  hex   GNU Unifont's .hex: every character of the console font's table with its\n"
    "        glyph, in the order of the characters, as 8x16 glyphs.\n"};

}  // namespace

const std::vector<const Format*>& Formats() {
  static const std::vector<const Format*> formats = {&kPsf, &kBdf,     &kPcf, &kRaw, &kPng,
                                                     &kCHeader, &kOtb, &kTtf, &kHex};
  return formats;
}

const Format* FormatNamed(const std::string& name) {
  for (const Format* format : Formats()) {
    if (name == format->name || name == format->extension) return format;
  }
  return nullptr;
}

std::string FormatList(const std::function<bool(const Format&)>& holds,
                       const char* Format::*field, const char* dot, const char* last) {
  std::vector<std::string> names;
  for (const Format* format : Formats()) {
    if (holds(*format)) names.push_back(dot + std::string(format->*field));
  }
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == names.size() ? last : ", ") + names[i];
  }
  return list;
}

const Format* FormatOf(const std::vector<uint8_t>& bytes, const std::string& path) {
  for (const Format* format : Formats()) {
    if (format->read != nullptr && format->is != nullptr && format->is(bytes)) return format;
  }
  for (const Format* format : Formats()) {
    if (format->read != nullptr && format->named != nullptr && format->named(path)) return format;
  }
  return nullptr;
}

namespace {

bool Read(const Format& format) { return format.read != nullptr; }

}  // namespace

const Format& ImportFormatNamed(const std::string& name) {
  for (const Format* format : Formats()) {
    if (Read(*format) && name == format->name) return *format;
  }
  throw UsageError("unknown format " + name + "; " + FormatList(Read, &Format::name));
}

const Format& ImportFormatOf(const std::vector<uint8_t>& bytes, const std::string& path,
                             const std::string& name) {
  if (!name.empty()) {
    const Format& format = ImportFormatNamed(name);
    if (format.is != nullptr && !format.is(bytes)) {
      throw Failure(path + " is not a " + format.title + " " + format.kind);
    }
    return format;
  }
  const Format* format = FormatOf(bytes, path);
  if (format == nullptr) {
    throw Failure(path + " is not a " +
                  FormatList([](const Format& other) {
                    return Read(other) && other.is != nullptr &&
                           std::string_view(other.kind) == "font";
                  }, &Format::title) +
                  " font or a glyphfont sheet; a raw font is read when its name ends in .f16, "
                  ".f14 or .f8, or with --format raw");
  }
  return *format;
}

ConsoleFont ReadBaseFont(const std::string& path, Warnings& warnings) {
  return ReadBaseFont(ReadInput(path), path, warnings);
}

ConsoleFont ReadBaseFont(const std::vector<uint8_t>& bytes, const std::string& path,
                         Warnings& warnings) {
  const Format* found = nullptr;
  for (const Format* format : Formats()) {
    if (!format->base || found != nullptr) continue;
    const bool told = (format->is != nullptr && format->is(bytes)) ||
                      (format->named != nullptr && format->named(path)) ||
                      (format->base_is != nullptr && format->base_is(bytes));
    if (told) found = format;
  }
  if (found == nullptr) {
    throw Failure(path + " is not a " +
                  FormatList([](const Format& format) {
                    return format.base && format.is != nullptr;
                  }, &Format::title) +
                  " font, nor a raw font of 256 glyphs of 16 rows (4096 bytes, or a name ending "
                  "in .f16)");
  }
  const ReadFont font = found->read(bytes, path);
  warnings.insert(warnings.end(), font.notes.begin(), font.notes.end());
  return BaseFontOf(font, path);
}

}  // namespace glyphfont
