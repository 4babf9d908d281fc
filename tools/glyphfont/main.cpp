// glyphfont: takes Glyphcraft's font files out to the formats other programs use (the Linux
// console, X11, emulators, sprite sheets) and brings fonts from them in.
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "glyphcraft_version.h"
#include "platform/internal/cp437.h"
#include "platform/internal/png_image.h"
#include "tools/glyphfont/arguments.h"
#include "tools/glyphfont/files.h"
#include "tools/glyphfont/formats.h"
#include "tools/glyphfont/install.h"

namespace glyphfont {

namespace {

constexpr char kExportHelp[] =
    "Writes the font file FONT.SCR in the format of OUT's extension, or F:\n"
    "  psf   PC Screen Font 2 for the Linux console (setfont): 256 glyphs of 8x16 and a\n"
    "        Unicode table for code page 437; codes 33-126 from FONT.SCR, 32 blank, the\n"
    "        others from the built-in VGA font. --psf1 writes version 1 instead.\n"
    "  bdf   BDF 2.1 for X11's core fonts (bdftopcf, mkfontdir, xset +fp) and font tools:\n"
    "        the 94 characters and a blank space, the default character; --full all 256\n"
    "        codes of the console font by their Unicode characters.\n"
    "  f16   the raw 4,096 bytes of 256 x 16 row bytes, as the VGA holds them.\n"
    "  png   a font sheet of the 94 glyphs, --scale N pixels a dot (1-16, default 4),\n"
    "        --text TEXT drawn with the font below them. `glyphfont import` reads it back.\n"
    "  h     a C array of the 94 x 16 row bytes.\n"
    "  hex   GNU Unifont's .hex: every character of the console font's table with its\n"
    "        glyph, in the order of the characters, as 8x16 glyphs.\n"
    "  otb   OpenType bitmap font for GTK, Pango and others that take no BDF: 256 glyphs of\n"
    "        code page 437 as in psf, with a Unicode map, one strike of 16 pixels.\n"
    "  ttf   TrueType font for browsers and terminal emulators: the same glyphs, each dot a\n"
    "        square, exact at 16 pixels (12 points at 96 dpi) and its multiples, and as\n"
    "        bitmap strikes of 16 and 32 pixels, the cell that xterm and urxvt take.\n"
    "--name NAME names the font in BDF, C, OTB and TTF (default: FONT.SCR's name). --width 9\n"
    "makes BDF, PNG, OTB and TTF glyphs of the VGA's 9-dot cell: the 9th dot repeats the 8th\n"
    "for C0h-DFh, the line-graphics codes, and is blank for the others.\n"
    "--base FONT takes every glyph and the Unicode table from the console font FONT (PSF,\n"
    "BDF or PCF, gzipped too, or raw 8x16) for psf, bdf, f16, hex, otb and ttf, FONT.SCR's 94\n"
    "glyphs on those its table gives U+0021-U+007E (without a table: on codes 33-126); bdf\n"
    "then holds them all.\n";

constexpr char kImportHelp[] =
    "Writes the characters 33-126 of the font IN as the font file OUT.SCR. IN is, by its\n"
    "content or F:\n"
    "  psf   PC Screen Font 1 or 2 of glyphs 8 dots wide and up to 32 rows, gzip-compressed\n"
    "        too (the console fonts of /usr/share/consolefonts); a font whose Unicode table\n"
    "        puts the characters elsewhere is read through the table.\n"
    "  bdf   BDF with a cell of 8 columns and at most 16 rows.\n"
    "  pcf   PCF, X11's compiled BDF (/usr/share/fonts/X11/misc), read as a BDF.\n"
    "  hex   GNU Unifont's .hex: U+0021-U+007E of its 8x16 glyphs.\n"
    "  raw   256 glyphs of row bytes (.f16, .f14, .f8, also .gz: the height from the name,\n"
    "        else from the size).\n"
    "  png   a sheet that `glyphfont export` wrote, retouched or not, of 8- or 9-dot glyphs.\n"
    "Glyphs of fewer than 16 rows sit in the middle of the cell; of a PSF or raw font of more,\n"
    "--crop FIRST-LAST keeps the rows FIRST to LAST, counted from 1 (--crop 2-17 of 18).\n"
    "The glyphs of other codes, the space and repeated characters are left out, and counted in\n"
    "one line on standard error.\n";

constexpr char kBuiltinHelp[] =
    "Writes the built-in VGA font's 94 printable characters as a font file, to start from.\n";

constexpr char kInstallHelp[] =
    "Installs FONT.SCR for the programs of this user, in the font folder\n"
    "($XDG_DATA_HOME/fonts, else ~/.local/share/fonts) under glyphcraft/:\n"
    "  NAME.ttf         the family NAME, outlines with bitmaps at 16 and 32 pixels, for\n"
    "                   terminals, browsers and Pango;\n"
    "  NAME Bitmap.otb  the family NAME Bitmap, the bitmaps alone, which stay exact at 12\n"
    "                   points where the display is not 96 dpi, with the fontconfig rule\n"
    "                   that lets it through Debian's rejection of bitmap fonts\n"
    "                   ($XDG_CONFIG_HOME/fontconfig/conf.d, else ~/.config/fontconfig/conf.d).\n"
    "Then runs fc-cache on the font folder, checks that fc-match gives the two families from\n"
    "those files, and prints the line that uses them in each program. NAME is FONT.SCR's\n"
    "name without --name: ASCII letters, digits, spaces, hyphens and underscores, at most 48.\n"
    "A name that another font's family has already is refused. --width 9 and --base FONT\n"
    "as for export.\n";

constexpr char kUninstallHelp[] =
    "Takes away the fonts and the rule that glyphfont install wrote for NAME, and runs\n"
    "fc-cache on the font folder again.\n";

constexpr char kShowHelp[] =
    "Draws the glyphs of CHARS (all 94 without it) as text art; --ascii uses # instead of\n"
    "block characters.\n";

// A message as a terminal shows it and does nothing else with it: the messages quote what the
// font files hold, which may be an escape sequence for the terminal. Control characters, C1
// ones and bytes that are no UTF-8 are written as \xHH.
std::string Shown(std::string_view text) {
  std::string shown;
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    const long character = platform::DecodeUtf8(text, at);
    if (character >= 0x20 && character != 0x7F && !(character >= 0x80 && character < 0xA0)) {
      shown.append(text.substr(start, at - start));
      continue;
    }
    if (character < 0) at = start + 1;  // a byte that begins no character stands alone
    for (size_t byte = start; byte < at; ++byte) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[byte]));
      shown += escaped;
    }
  }
  return shown;
}

void PrintWarnings(const std::string& path, const Warnings& warnings) {
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "glyphfont: warning: %s\n", Shown(path + ": " + warning).c_str());
  }
}

// A font file is written where the user asked for one, not under another format's name.
void ExpectFontFileName(const std::string& path) {
  std::string extension = Extension(path);
  bool other_format = extension == "psf" || extension == "bdf" || extension == "png" ||
                      extension == "h" || extension == "otb" || extension == "ttf" ||
                      extension == "gz" || extension == "pcf" || extension == "hex" ||
                      RawHeightOfName(path) > 0;
  if (other_format) {
    throw UsageError(path + " names a ." + extension +
                     " file, but this writes a font file (.SCR); to convert to ." + extension +
                     " use glyphfont export");
  }
}

// What each format of export can hold beyond its 8x16 glyphs.
struct ExportFormat {
  const char* extension;
  bool nine_dots;  // --width 9
  bool named;      // --name
  bool full;       // --full; the others hold all 256 codes or only the 94 by their nature
  bool based;      // --base: a whole console font
};

constexpr ExportFormat kExportFormats[] = {
    {"psf", false, false, false, true}, {"bdf", true, true, true, true},
    {"f16", false, false, false, true}, {"png", true, false, false, false},
    {"h", false, true, false, false},   {"otb", true, true, false, true},
    {"ttf", true, true, false, true},   {"hex", false, false, false, true},
};

// "psf, bdf, f16, png or h", or of those that `takes` an option.
std::string FormatList(bool ExportFormat::*takes = nullptr, const char* prefix = "") {
  std::vector<std::string> names;
  for (const ExportFormat& format : kExportFormats) {
    if (takes == nullptr || format.*takes) names.push_back(prefix + std::string(format.extension));
  }
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  }
  return list;
}

// UsageError when `option` is given for a format that cannot hold what it asks for.
void ExpectFormatTakes(const ExportFormat& format, bool asked, bool ExportFormat::*takes,
                       const std::string& option) {
  if (asked && !(format.*takes)) {
    throw UsageError(option + " is for " + FormatList(takes) + " output; " + format.extension +
                     " cannot hold it");
  }
}

// When the design was last changed: the date the OpenType fonts carry, the same for the same file.
int64_t ModifiedTime(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? int64_t{info.st_mtime} : 0;
}

// The whole font an export in `extension` writes: the design in the base font of --base, whose
// path joins the inputs, less the characters the format cannot hold, or in the built-in one.
ConsoleFont ExportedFont(const Arguments& arguments, const std::string& extension,
                         const Design& design, std::vector<std::string>& inputs) {
  if (!arguments.Has("base")) return ConsoleFontOf(design);
  const std::string& base_path = arguments.options.at("base");
  inputs.push_back(base_path);
  Warnings warnings;
  ConsoleFont font = ConsoleFontOf(design, ReadBaseFont(base_path), warnings);
  const bool psf1 = arguments.Has("psf1");
  if (extension == "otb" || extension == "ttf") {
    DropUnheldCharacters(font, kCmapEnd, "OpenType", warnings);
  } else if (extension == "psf") {
    DropUnheldCharacters(font, psf1 ? kPsf1Markers : U"", psf1 ? "PSF1" : "PSF2", warnings);
  } else if (extension != "f16") {
    DropUnheldCharacters(font, U"", extension == "bdf" ? "BDF" : "Unifont hex", warnings);
  }
  // PSF2 holds any number of glyphs and other programs read such fonts, so it is written; the
  // warning tells that it is no console font. PSF1 refuses it.
  if (extension == "psf" && !psf1 && !ConsoleTakes(font)) {
    warnings.push_back("the base font has " + std::to_string(font.glyphs.size()) +
                       " glyphs, and so has the PSF written, but the Linux console takes fonts "
                       "of 256 or 512 glyphs alone");
  }
  PrintWarnings(base_path, warnings);
  return font;
}

int Export(const Arguments& arguments) {
  ExpectPositional(arguments, 2, 2, "FONT.SCR and OUT");
  const std::string& font_path = arguments.positional[0];
  const std::string& out = arguments.positional[1];
  std::string extension = arguments.Has("format") ? Lower(arguments.options.at("format"))
                                                  : Extension(out);
  const ExportFormat* found = std::find_if(
      std::begin(kExportFormats), std::end(kExportFormats),
      [&extension](const ExportFormat& format) { return extension == format.extension; });
  if (found == std::end(kExportFormats)) {
    throw UsageError(arguments.Has("format")
                         ? "unknown format " + extension + "; " + FormatList()
                         : "cannot tell the format from the name " + out + "; end it in " +
                               FormatList(nullptr, ".") + ", or give --format");
  }
  const ExportFormat& format = *found;
  ExportForm form = ExportFormOf(arguments, font_path);
  ExpectFormatTakes(format, form.width == kNineDotWidth, &ExportFormat::nine_dots, "--width 9");
  ExpectFormatTakes(format, arguments.Has("name"), &ExportFormat::named, "--name");
  if (form.full && !format.full) {
    // The other formats hold what they hold whatever is asked: say which, not that it is missing.
    // A format that takes a base font is one that holds a whole font.
    throw UsageError("--full is for bdf output; " + extension +
                     (format.based ? " always holds all 256 codes"
                                   : " holds the 94 of the font file"));
  }
  ExpectFormatTakes(format, arguments.Has("base"), &ExportFormat::based, "--base");
  if (arguments.Has("psf1") && extension != "psf") throw UsageError("--psf1 is for PSF output");
  if ((arguments.Has("scale") || arguments.Has("text")) && extension != "png") {
    throw UsageError("--scale and --text are for PNG sheets");
  }
  int scale = kDefaultScale;
  if (arguments.Has("scale")) {
    const std::string& value = arguments.options.at("scale");
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
    if (error != std::errc() || end != value.data() + value.size() || scale < kMinScale ||
        scale > kMaxScale) {
      throw UsageError("--scale takes a whole number from 1 to 16, not '" + value + "'");
    }
  }
  std::u32string text;
  if (arguments.Has("text")) {
    text = DecodeArgument(arguments.options.at("text"), "--text");
    if (text.size() > kMaxSampleLength) {
      throw UsageError("--text takes at most 255 characters");
    }
  }

  const Design design = ReadFontFile(font_path);
  std::vector<std::string> inputs = {font_path};
  const ConsoleFont font = ExportedFont(arguments, extension, design, inputs);
  // A BDF over a base font is that whole font, as the other formats are.
  if (arguments.Has("base")) form.full = true;
  if (extension == "png") {
    const platform::PngPicture sheet = DrawSheet(font, scale, text, form.width);
    WriteOutput(out, inputs, [&sheet](const std::string& path, std::string& error) {
      return platform::WritePng(path, sheet.pixels.data(), sheet.width, sheet.height, error);
    });
    return 0;
  }
  std::string bytes;
  if (extension == "psf") bytes = arguments.Has("psf1") ? Psf1Bytes(font) : Psf2Bytes(font);
  if (extension == "bdf") bytes = BdfBytes(font, form);
  if (extension == "f16") bytes = RawBytes(font);
  if (extension == "h") bytes = CHeaderBytes(design, form.name);
  if (extension == "otb") bytes = OtbBytes(font, form, ModifiedTime(font_path));
  if (extension == "ttf") bytes = TtfBytes(font, form, ModifiedTime(font_path));
  if (extension == "hex") bytes = HexBytes(font);
  WriteOutput(out, inputs, bytes);
  return 0;
}

// --crop FIRST-LAST: at least one row, at most the cell's 16, counted from 1.
RowCrop CropOf(const Arguments& arguments) {
  RowCrop crop;
  if (!arguments.Has("crop")) return crop;
  const std::string& value = arguments.options.at("crop");
  const char* end = value.data() + value.size();
  auto [dash, first_error] = std::from_chars(value.data(), end, crop.first);
  auto [last_end, last_error] =
      dash != end && *dash == '-' ? std::from_chars(dash + 1, end, crop.last)
                                  : std::from_chars_result{dash, std::errc::invalid_argument};
  if (first_error != std::errc() || last_error != std::errc() || last_end != end ||
      crop.first < 1 || crop.last < crop.first || crop.last - crop.first >= kCellRows) {
    throw UsageError("--crop takes FIRST-LAST, the rows to keep counted from 1, at most 16 of "
                     "them (--crop 2-17), not '" + value + "'");
  }
  return crop;
}

int Import(const Arguments& arguments) {
  ExpectPositional(arguments, 2, 2, "IN and OUT.SCR");
  const std::string& in = arguments.positional[0];
  const std::string& out = arguments.positional[1];
  ExpectFontFileName(out);
  std::string format = arguments.Has("format") ? Lower(arguments.options.at("format")) : "";
  const std::vector<std::string> formats = {"psf", "bdf", "pcf", "hex", "raw", "png"};
  if (!format.empty() && std::find(formats.begin(), formats.end(), format) == formats.end()) {
    throw UsageError("unknown format " + format + "; psf, bdf, pcf, hex, raw or png");
  }
  const RowCrop crop = CropOf(arguments);
  const std::vector<uint8_t> bytes = ReadInput(in);
  if (format.empty()) {
    format = IsPsf(bytes)              ? "psf"
             : IsBdf(bytes)            ? "bdf"
             : IsPcf(bytes)            ? "pcf"
             : IsPng(bytes)            ? "png"
             : IsHex(bytes)            ? "hex"
             : RawHeightOfName(in) > 0 ? "raw"
                                       : "";
  }
  if (format.empty()) {
    throw Failure(in + " is not a PSF, BDF, PCF or Unifont hex font or a glyphfont sheet; a raw "
                       "font is read when its name ends in .f16, .f14 or .f8, or with --format "
                       "raw");
  }
  if (format == "psf" && !IsPsf(bytes)) throw Failure(in + " is not a PSF font");
  if (format == "bdf" && !IsBdf(bytes)) throw Failure(in + " is not a BDF font");
  if (format == "pcf" && !IsPcf(bytes)) throw Failure(in + " is not a PCF font");
  if (format == "hex" && !IsHex(bytes)) throw Failure(in + " is not a Unifont hex font");
  if (format == "png" && !IsPng(bytes)) throw Failure(in + " is not a PNG picture");
  if (crop.first > 0 && format != "psf" && format != "raw") {
    throw UsageError("--crop is for PSF and raw fonts; " + in + " is a " + format + " font");
  }
  Warnings warnings;
  LeftOut left_out;
  Design design{};
  if (format == "psf") design = ReadPsf(bytes, in, crop, warnings, left_out);
  if (format == "bdf") design = ReadBdf(bytes, in, warnings, left_out);
  if (format == "pcf") design = ReadPcf(bytes, in, warnings, left_out);
  if (format == "hex") design = ReadHex(bytes, in, warnings, left_out);
  if (format == "raw") design = ReadRaw(bytes, RawHeightOfName(in), crop, in, left_out);
  if (format == "png") design = ReadSheet(bytes, in);
  PrintWarnings(in, warnings);
  const std::string left_out_line = LeftOutLine(left_out);
  if (!left_out_line.empty()) {
    std::fprintf(stderr, "glyphfont: %s\n", Shown(in + ": " + left_out_line).c_str());
  }
  WriteOutput(out, {in}, FontFileBytes(design));
  return 0;
}

int Builtin(const Arguments& arguments) {
  ExpectPositional(arguments, 1, 1, "OUT.SCR");
  ExpectFontFileName(arguments.positional[0]);
  WriteOutput(arguments.positional[0], {}, FontFileBytes(BuiltinDesign()));
  return 0;
}

int Install(const Arguments& arguments) {
  ExpectPositional(arguments, 1, 1, "FONT.SCR");
  const std::string& font_path = arguments.positional[0];
  const ExportForm form = ExportFormOf(arguments, font_path);
  ExpectInstallableName(form.name);
  const Design design = ReadFontFile(font_path);
  std::vector<std::string> inputs = {font_path};
  // The TTF's and the OTB's characters are the same.
  const ConsoleFont font = ExportedFont(arguments, "ttf", design, inputs);
  InstallFonts(font, form, ModifiedTime(font_path), inputs);
  return 0;
}

int Uninstall(const Arguments& arguments) {
  ExpectPositional(arguments, 1, 1, "NAME");
  UninstallFonts(arguments.positional[0]);
  return 0;
}

int TerminalWidth() {
  winsize size{};
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return 80;
}

int Show(const Arguments& arguments) {
  ExpectPositional(arguments, 1, 2, "FONT.SCR and at most one CHARS");
  std::vector<int> codes;
  if (arguments.positional.size() == 2) {
    for (char32_t character : DecodeArgument(arguments.positional[1], "CHARS")) {
      if (character < ' ' || character > kLastCode) {
        throw UsageError(
            "CHARS holds a character that is not one of the font's, codes 33 to 126, or a space");
      }
      codes.push_back(static_cast<int>(character));
    }
  } else {
    for (int code = kFirstCode; code <= kLastCode; ++code) codes.push_back(code);
  }
  const ConsoleFont font = ConsoleFontOf(ReadFontFile(arguments.positional[0]));
  std::string art = TextArt(font, codes, arguments.Has("ascii"), TerminalWidth());
  if (std::fwrite(art.data(), 1, art.size(), stdout) != art.size() || std::fflush(stdout) != 0) {
    throw Failure(std::string("cannot write the glyphs: ") + std::strerror(errno));
  }
  return 0;
}

struct Command {
  const char* name;
  const char* synopsis;
  const char* help;
  std::vector<std::string> valued;
  std::vector<std::string> flags;
  int (*run)(const Arguments&);
};

const Command kCommands[] = {
    {"export",
     "FONT.SCR OUT [--format F] [--base FONT] [--name NAME] [--width 8|9] [--full] [--psf1] "
     "[--scale N] [--text TEXT]",
     kExportHelp, {"format", "base", "name", "width", "scale", "text"}, {"full", "psf1"}, Export},
    {"import", "IN OUT.SCR [--format F] [--crop FIRST-LAST]", kImportHelp, {"format", "crop"}, {},
     Import},
    {"builtin", "OUT.SCR", kBuiltinHelp, {}, {}, Builtin},
    {"show", "FONT.SCR [CHARS] [--ascii]", kShowHelp, {}, {"ascii"}, Show},
    {"install", "FONT.SCR [--name NAME] [--width 8|9] [--base FONT]", kInstallHelp,
     {"name", "width", "base"}, {}, Install},
    {"uninstall", "NAME", kUninstallHelp, {}, {}, Uninstall},
};

void PrintUsage(std::FILE* stream) {
  const char* lead = "usage:";
  for (const Command& command : kCommands) {
    std::fprintf(stream, "%s glyphfont %s %s\n", lead, command.name, command.synopsis);
    lead = "      ";
  }
  std::fprintf(stream, "%s glyphfont COMMAND --help\n", lead);
  std::fprintf(stream, "%s glyphfont --help | --version\n", lead);
}

int Main(int argc, char** argv) {
  const std::string name = argc >= 2 ? argv[1] : "";
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return 0;
  }
  if (name == "--version") {
    std::fputs(VersionLine("glyphfont").c_str(), stdout);
    return 0;
  }
  for (const Command& command : kCommands) {
    if (name != command.name) continue;
    try {
      Arguments arguments = Parse(argc, argv, command.valued, command.flags);
      if (arguments.help) {
        std::printf("usage: glyphfont %s %s\n%s", command.name, command.synopsis, command.help);
        return 0;
      }
      return command.run(arguments);
    } catch (const UsageError& error) {
      std::fprintf(stderr, "glyphfont %s: %s\nusage: glyphfont %s %s\n", command.name,
                   Shown(error.what()).c_str(), command.name, command.synopsis);
      return 2;
    } catch (const Failure& error) {
      std::fprintf(stderr, "glyphfont: %s\n", Shown(error.what()).c_str());
      return 1;
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "glyphfont: out of memory\n");
      return 1;
    }
  }
  if (!name.empty()) std::fprintf(stderr, "glyphfont: unknown command %s\n", Shown(name).c_str());
  PrintUsage(stderr);
  return 2;
}

}  // namespace

}  // namespace glyphfont

int main(int argc, char** argv) { return glyphfont::Main(argc, argv); }
