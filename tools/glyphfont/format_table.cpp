// The table of formats: one row a format, over the readers and writers of its own file. A new
// format is its file and its row here.
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont {

namespace {

// Takes the output path and inputs in the order of the `.write` lambdas, so that a format which
// builds its file in memory needs one line there.
void WriteBytes(const std::string& bytes, const std::string& out,
                const std::vector<std::string>& inputs) {
  WriteOutput(out, inputs, bytes);
}

// Members a row does not name keep the defaults of Format, and the functions below test the
// function members against nullptr. Leaving out `.read` therefore makes a format export-only, and
// leaving out `.write` gives it no writer.
const Format kPsf = {
    .name = "psf",
    .extension = "psf",
    .title = "PSF",
    .is = IsPsf,
    .read = ReadPsf,
    .base = true,
    .write =
        [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
          // job.psf1 picks the version here and again in `.fit_table`. Both must branch on the
          // same flag, or the table would be trimmed for one version and written as the other.
          WriteBytes(job.psf1 ? Psf1Bytes(job.font) : Psf2Bytes(job.font), out, inputs);
        },
    .fit_table =
        [](ConsoleFont& font, const ExportJob& job, Warnings& warnings) {
          // The version decides both the reserved characters and the name shown in the warning.
          // Trimming touches only the table, so the glyph count tested below is the same before
          // and after.
          DropUnheldCharacters(font, job.psf1 ? kPsf1Markers : U"", job.psf1 ? "PSF1" : "PSF2",
                               warnings);
          // PSF2 holds any number of glyphs and other programs read such fonts, so it is
          // written; the warning tells that it is no console font. PSF1 refuses it.
          if (!job.psf1 && !ConsoleTakes(font)) {
            warnings.push_back("the base font has " + std::to_string(font.glyphs.size()) +
                               " glyphs, and so has the PSF written, but the Linux console "
                               "takes fonts of 256 or 512 glyphs alone");
          }
        },
    .crop = true,
    .whole = true,
    .import_help =
        "  psf   PC Screen Font 1 or 2 of glyphs 8 dots wide and up to 32 rows, gzip-compressed\n"
        "        too (the console fonts of /usr/share/consolefonts); a font whose Unicode table\n"
        "        puts the characters elsewhere is read through the table.\n",
    .export_help =
        "  psf   PC Screen Font 2 for the Linux console (setfont): 256 glyphs of 8x16 and a\n"
        "        Unicode table for code page 437; codes 33-126 from FONT.SCR, 32 blank, the\n"
        "        others from the built-in VGA font. --psf1 writes version 1 instead.\n"};

const Format kBdf = {
    .name = "bdf",
    .extension = "bdf",
    .title = "BDF",
    .is = IsBdf,
    .read = ReadBdf,
    .base = true,
    .write =
        [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
          // job.form carries the name, the cell width and whether all codes are wanted, which is
          // why this row also sets nine_dots, named_font and full.
          WriteBytes(BdfBytes(job.font, job.form), out, inputs);
        },
    .fit_table =
        [](ConsoleFont& font, const ExportJob&, Warnings& warnings) {
          DropUnheldCharacters(font, U"", "BDF", warnings);
        },
    .nine_dots = true,
    .named_font = true,
    .full = true,
    .whole = true,
    .import_help = "  bdf   BDF with a cell of 8 columns and at most 16 rows.\n",
    .export_help =
        "  bdf   BDF 2.1 for X11's core fonts (bdftopcf, mkfontdir, xset +fp) and font tools:\n"
        "        the 94 characters and a blank space, the default character; --full all 256\n"
        "        codes of the console font by their Unicode characters.\n"};

// Has a reader but no writer: it can be imported or serve as a base font.
const Format kPcf = {
    .name = "pcf",
    .extension = "pcf",
    .title = "PCF",
    .is = IsPcf,
    .read = ReadPcf,
    .base = true,
    .import_help =
        "  pcf   PCF, X11's compiled BDF (/usr/share/fonts/X11/misc), read as a BDF.\n"};

// Raw bytes have no signature, so there is no `.is`. Import recognises the format by the file name
// alone, and a base font by its name or its size.
const Format kRaw = {
    .name = "raw",
    .extension = "f16",
    .title = "raw",
    .named = [](const std::string& path) { return RawHeightOfName(path) > 0; },
    // A base font of 4,096 bytes is 256 glyphs of 16 rows whatever its name.
    .base_is =
        [](const std::vector<uint8_t>& bytes) {
          // 256 x 16 = 4096 bytes. Only ReadBaseFont asks this; FormatOf does not, so importing
          // such a file under another name needs the format given explicitly.
          return bytes.size() == size_t{kConsoleCodes} * kCellRows;
        },
    .read =
        [](const std::vector<uint8_t>& bytes, const std::string& path) {
          // The name need not tell a height, because ImportFormatNamed or base_is may have picked
          // this row. ReadRaw gets the result either way, along with the bytes it can judge the
          // size from.
          return ReadRaw(bytes, RawHeightOfName(path), path);
        },
    .base = true,
    .write =
        [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
          WriteBytes(RawBytes(job.font), out, inputs);
        },
    // Raw fonts hold no table.
    .fit_table = [](ConsoleFont&, const ExportJob&, Warnings&) {},
    .crop = true,
    .whole = true,
    .import_help =
        "  raw   256 glyphs of row bytes (.f16, .f14, .f8, also .gz: the height from the name,\n"
        "        else from the size).\n",
    .export_help = "  f16   the raw 4,096 bytes of 256 x 16 row bytes, as the VGA holds them.\n"};

// A sheet holds the 94 alone, which the design replaces: it serves as no base font.
const Format kPng = {
    .name = "png",
    .extension = "png",
    .title = "PNG",
    .kind = "picture",
    .is = IsPng,
    .read = ReadSheet,
    .write =
        [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
          // The sheet is drawn in full before any output is started; form.width makes its cells 8
          // or 9 dots wide.
          const platform::PngPicture sheet =
              DrawSheet(job.font, job.scale, job.text, job.form.width);
          // WritePng writes to a path itself instead of returning bytes, so WriteOutput is handed
          // a callback in place of the string that WriteBytes gives it. The callback holds `sheet`
          // by reference and must run before this lambda returns.
          WriteOutput(out, inputs, [&sheet](const std::string& path, std::string& error) {
            return platform::WritePng(path, sheet.pixels.data(), sheet.width, sheet.height,
                                      error);
          });
        },
    .nine_dots = true,
    .import_help =
        "  png   a sheet that `glyphfont export` wrote, retouched or not, of 8- or 9-dot glyphs.\n",
    .export_help =
        "  png   a font sheet of the 94 glyphs, --scale N pixels a dot (1-16, default 4),\n"
        "        --text TEXT drawn with the font below them. `glyphfont import` reads it back.\n"};

const Format kCHeader = {
    .name = "h",
    .extension = "h",
    .title = "C header",
    .write =
        [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
          // The only writer here that takes job.design instead of job.font: it needs just the 94
          // glyphs, so neither a base font's other glyphs nor its table reach the header.
          WriteBytes(CHeaderBytes(job.design, job.form.name), out, inputs);
        },
    .named_font = true,
    .export_help = "  h     a C array of the 94 x 16 row bytes.\n"};

// Shared by the OTB and TTF rows so that both drop the same characters, the ones in kCmapEnd
// besides those no format holds. The job is unused but belongs to the signature of `.fit_table`.
void DropUnheldOpenType(ConsoleFont& font, const ExportJob&, Warnings& warnings) {
  DropUnheldCharacters(font, kCmapEnd, "OpenType", warnings);
}

// Export-only: with no reader it is skipped by FormatOf and refused by ImportFormatNamed.
const Format kOtb = {
    .name = "otb",
    .extension = "otb",
    .title = "OTB",
    .write =
        [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
          WriteBytes(OtbBytes(job.font, job.form, job.modified), out, inputs);
        },
    .fit_table = DropUnheldOpenType,
    .nine_dots = true,
    .named_font = true,
    .whole = true,
    .export_help =
        "  otb   OpenType bitmap font for GTK, Pango and others that take no BDF: 256 glyphs of\n"
        "        code page 437 as in psf, with a Unicode map, one strike of 16 pixels.\n"};

const Format kTtf = {
    .name = "ttf",
    .extension = "ttf",
    .title = "TTF",
    .write =
        [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
          // Takes the same three arguments as the OTB writer, so the two rows differ in the bytes
          // they build and not in what they are given.
          WriteBytes(TtfBytes(job.font, job.form, job.modified), out, inputs);
        },
    .fit_table = DropUnheldOpenType,
    .nine_dots = true,
    .named_font = true,
    .whole = true,
    .export_help =
        "  ttf   TrueType font for browsers and terminal emulators: the same glyphs, each dot a\n"
        "        square, exact at 16 pixels (12 points at 96 dpi) and its multiples, and as\n"
        "        bitmap strikes of 16 and 32 pixels, the cell that xterm and urxvt take.\n"};

// Recognised by content through IsHex, so the file's name plays no part in choosing it.
const Format kHex = {
    .name = "hex",
    .extension = "hex",
    .title = "Unifont hex",
    .is = IsHex,
    .read = ReadHex,
    .base = true,
    .write =
        [](const ExportJob& job, const std::string& out, const std::vector<std::string>& inputs) {
          WriteBytes(HexBytes(job.font), out, inputs);
        },
    .fit_table =
        [](ConsoleFont& font, const ExportJob&, Warnings& warnings) {
          DropUnheldCharacters(font, U"", "Unifont hex", warnings);
        },
    .whole = true,
    .import_help = "  hex   GNU Unifont's .hex: U+0021-U+007E of its 8x16 glyphs.\n",
    .export_help =
        "  hex   GNU Unifont's .hex: every character of the console font's table with its\n"
        "        glyph, in the order of the characters, as 8x16 glyphs.\n"};

}  // namespace

// The order matters twice: searches take the first row that matches, and the lists in messages
// follow it. The pointers refer to constants of this file that last as long as the program. A row
// that is not added here cannot be found by any lookup below.
const std::vector<const Format*>& Formats() {
  static const std::vector<const Format*> formats = {&kPsf, &kBdf, &kPcf,     &kRaw, &kPng,
                                                     &kCHeader, &kOtb, &kTtf, &kHex};
  return formats;
}

// Accepts the name or the extension, so "raw" and "f16" both give the raw format. The match is
// case-sensitive, covers formats that cannot be read, and gives nullptr for an unknown name, which
// the caller must check.
const Format* FormatNamed(const std::string& name) {
  for (const Format* format : Formats()) {
    if (name == format->name || name == format->extension) return format;
  }
  return nullptr;
}

// `field` is a pointer to a member, so one function lists names, titles or extensions. `dot` goes
// before each entry and `last` before the final one: psf, bdf and pcf with " or " as `last` give
// "psf, bdf or pcf". One match has no separator, and no match gives an empty string.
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

// Content is tried on every format before any name is, so a PSF file named x.f16 is read as PSF
// and not as raw rows. Formats without a reader are skipped in both passes. The result is nullptr
// when neither pass finds one.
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

// Matches the name only, unlike FormatNamed: "raw" is accepted and "f16" is not. A format without
// a reader, such as "h", is reported as unknown, and the message lists the names that would work.
const Format& ImportFormatNamed(const std::string& name) {
  for (const Format* format : Formats()) {
    if (Read(*format) && name == format->name) return *format;
  }
  throw UsageError("unknown format " + name + "; " + FormatList(Read, &Format::name));
}

// An empty `name` means that the format is to be detected.
const Format& ImportFormatOf(const std::vector<uint8_t>& bytes, const std::string& path,
                             const std::string& name) {
  if (!name.empty()) {
    const Format& format = ImportFormatNamed(name);
    // A named format is still held to its content test, so a wrong choice fails here with a clear
    // message and not inside the reader. Raw has no such test and takes whatever bytes it is
    // given.
    if (format.is != nullptr && !format.is(bytes)) {
      throw Failure(path + " is not a " + format.title + " " + format.kind);
    }
    return format;
  }
  const Format* format = FormatOf(bytes, path);
  if (format == nullptr) {
    throw Failure(path + " is not a " +
                  FormatList([](const Format& other) {
                    // Leaves out raw, which has no content test, and PNG, whose kind is "picture";
                    // the rest of the sentence names those two itself.
                    return Read(other) && other.is != nullptr &&
                           std::string_view(other.kind) == "font";
                  }, &Format::title) +
                  " font or a glyphfont sheet; a raw font is read when its name ends in .f16, "
                  ".f14 or .f8, or with --format raw");
  }
  return *format;
}

// Reads the file and hands it on; the other overload serves callers that already hold the bytes.
ConsoleFont ReadBaseFont(const std::string& path, Warnings& warnings) {
  return ReadBaseFont(ReadInput(path), path, warnings);
}

// Detection, reading and checking in one call. No crop is taken, so a font of another height is
// refused: a .f14 file is recognised by its name, and BaseFontOf then rejects its 14 rows.
ConsoleFont ReadBaseFont(const std::vector<uint8_t>& bytes, const std::string& path,
                         Warnings& warnings) {
  const Format* found = nullptr;
  for (const Format* format : Formats()) {
    // Once a format is found the remaining rows are passed over, so the earliest match in
    // Formats() wins.
    if (!format->base || found != nullptr) continue;
    // Any one of the three tests is enough. PSF, BDF and PCF come before raw, so a file of theirs
    // that happens to be 4,096 bytes long is not taken for raw rows.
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
  // `read` is called without a test for nullptr, so a row that sets `.base` must set `.read` too.
  const ReadFont font = found->read(bytes, path);
  // BaseFontOf takes no Warnings, so the reader's notes are passed on here. They are added before
  // its checks and so reach the caller's list even when it throws.
  warnings.insert(warnings.end(), font.notes.begin(), font.notes.end());
  return BaseFontOf(font, path);
}

}  // namespace glyphfont
