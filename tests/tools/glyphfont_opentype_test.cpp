// glyphfont export to OTB and TTF: the file's structure read here, its tables read by fontTools,
// the font indexed by fontconfig and drawn by FreeType, dot for dot.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <limits>
#include <map>
#include <sstream>

#include "platform/internal/host/cp437.h"
#include "tests/support/glyphfont_support.h"

namespace glyphfont_test {
namespace {

// Debian's own Python, where python3-fonttools and python3-freetype are installed.
constexpr char kPython[] = "/usr/bin/python3";

// Every table read and decompiled with its checksum checked; anything fontTools logs is a fault.
// Prints "key value" lines.
constexpr char kReadTables[] = R"(
import io, logging, sys
log = io.StringIO()
logging.basicConfig(stream=log, level=logging.WARNING)
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables.O_S_2f_2 import intersectUnicodeRanges
font = TTFont(sys.argv[1], checkChecksums=2)
font.ensureDecompiled()
head, hhea, os2, post, maxp = font['head'], font['hhea'], font['OS/2'], font['post'], font['maxp']
print('tables', ' '.join(sorted(font.keys())))
print('unitsPerEm', head.unitsPerEm)
print('dates', head.created, head.modified)
print('maxp', hex(maxp.tableVersion), maxp.numGlyphs)
print('hhea', hhea.ascent, hhea.descent, hhea.lineGap)
print('typo', os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap, os2.version)
print('win', os2.usWinAscent, os2.usWinDescent)
print('ranges', os2.getUnicodeRanges() == intersectUnicodeRanges(font.getBestCmap()))
print('advances', ' '.join(sorted({str(a) for a, _ in font['hmtx'].metrics.values()})))
print('fixed', post.isFixedPitch, os2.panose.bProportion, post.formatType)
order = font.getGlyphOrder()
for platform, encoding in ((0, 3), (3, 1)):
    table = font['cmap'].getcmap(platform, encoding)
    pairs = sorted((c, font.getGlyphID(n)) for c, n in table.cmap.items())
    print('cmap', platform, encoding, ' '.join('%X:%d' % pair for pair in pairs))
print('glyph0', order[0])
if 'EBLC' in font:
    print('strikes', ' '.join('%dx%d' % (strike.bitmapSizeTable.ppemX, strike.bitmapSizeTable.ppemY)
                              for strike in font['EBLC'].strikes))
# Outlines: a contour's area by the shoelace formula is negative when it runs clockwise, as
# TrueType's outer contours do; contours that neither overlap nor leave holes add up to the
# glyph's dots, 128 x 128 units each.
if 'glyf' in font:
    counter_clockwise, dots = 0, []
    for name in order:
        coordinates, ends, _ = font['glyf'][name].getCoordinates(font['glyf'])
        start, total = 0, 0
        for end in ends:
            points = list(coordinates[start:end + 1])
            area = sum(x0 * y1 - x1 * y0
                       for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1])) / 2
            counter_clockwise += area > 0
            total -= area
            start = end + 1
        dots.append('%g' % (total / 128 / 128))
    print('counterClockwise', counter_clockwise)
    print('dots', ' '.join(dots))
for record in font['name'].names:
    print('name', record.nameID, record.toUnicode())
print('log', repr(log.getvalue()))
)";

// Each glyph drawn by FreeType at `ppem`: the strike of that size where the font has one, else
// the outlines in 256 grey levels (as browsers draw them), with the hinting `mode` asks for;
// mode "outline" takes the outlines where there is a strike too. A line per glyph: its advance
// in pixels, "strike" or "outline" for what was drawn, then the cell's dots, # set, . clear,
// ? grey or outside the cell.
constexpr char kDrawGlyphs[] = R"(
import sys, freetype
path, ppem, width, mode = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
face = freetype.Face(path)
if face.is_scalable:
    face.set_pixel_sizes(0, ppem)
else:
    face.select_size(0)
flags = freetype.FT_LOAD_RENDER
if mode == 'light':
    flags |= freetype.FT_LOAD_TARGET_LIGHT
if mode == 'outline':
    flags |= freetype.FT_LOAD_NO_BITMAP
scale = ppem // 16
ascent = 12 * scale
for glyph in range(face.num_glyphs):
    face.load_glyph(glyph, flags)
    slot = face.glyph
    bitmap = slot.bitmap
    # Each read of a bitmap's field converts it anew: the buffer is read once a glyph.
    buffer, pitch, mono = bitmap.buffer, bitmap.pitch, bitmap.pixel_mode == freetype.FT_PIXEL_MODE_MONO
    top, left = slot.bitmap_top, slot.bitmap_left
    cell = [['.'] * (width * scale) for _ in range(16 * scale)]
    for y in range(bitmap.rows):
        for x in range(bitmap.width):
            if mono:
                level = 255 if buffer[y * pitch + x // 8] & (0x80 >> x % 8) else 0
            else:
                level = buffer[y * pitch + x]
            row, column = ascent - top + y, left + x
            inside = 0 <= row < len(cell) and 0 <= column < len(cell[0])
            if level == 0:
                continue
            if level == 255 and inside:
                cell[row][column] = '#'
            elif inside:
                cell[row][column] = '?'
            else:
                print('outside', glyph)
    drawn = 'strike' if mono else 'outline'
    print(slot.advance.x / 64, drawn, ''.join(''.join(row) for row in cell))
)";

// The rows of the console font the export holds: the design at 33-126, a blank space, the
// built-in font for the other codes.
Rows ConsoleRows(const Glyphs& glyphs, int code) {
  if (code >= 33 && code <= 126) return glyphs[code - 33];
  return code == ' ' ? Rows{} : BuiltinRows(code);
}

// Glyph `glyph` as the script draws it, `scale` pixels a dot: glyph 0 is the filled square,
// and in the 9-dot cell the 9th dot repeats the 8th for C0h-DFh alone.
std::string ExpectedCell(const Glyphs& glyphs, int glyph, int width, int scale) {
  const int code = glyph == 0 ? 0xFE : glyph;
  const Rows rows = ConsoleRows(glyphs, code);
  std::string cell;
  for (int row = 0; row < 16 * scale; ++row) {
    const uint8_t bits = rows[row / scale];
    for (int column = 0; column < width * scale; ++column) {
      const int dot = column / scale;
      const bool set =
          dot < 8 ? (bits & (0x80 >> dot)) != 0 : code >= 0xC0 && code <= 0xDF && (bits & 1) != 0;
      cell += set ? '#' : '.';
    }
  }
  return cell;
}

uint32_t BigEndian(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
  return value;
}

uint32_t Checksum(const std::string& bytes, size_t at, size_t length) {
  uint32_t sum = 0;
  for (size_t word = at; word < at + length; word += 4) {
    for (int i = 0; i < 4; ++i) {
      const size_t byte = word + i;
      sum += static_cast<uint32_t>(byte < at + length ? static_cast<uint8_t>(bytes[byte]) : 0)
             << (24 - 8 * i);
    }
  }
  return sum;
}

// "key value" lines by key; a key seen again keeps each value, in order.
std::multimap<std::string, std::string> KeyedLines(const std::string& text) {
  std::multimap<std::string, std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    lines.emplace(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1));
  }
  return lines;
}

// The design's date, 1 January 2000: the fonts carry it, in seconds since 1904.
constexpr time_t kDesignTime = 946684800;
constexpr int64_t kSeconds1904To1970 = 2082844800;

struct Case {
  std::string file;
  int width;
};
const Case kCases[] = {{"font.otb", 8}, {"font.otb", 9}, {"font.ttf", 8}, {"font.ttf", 9}};

class GlyphfontOpenType : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_.File("design.scr"), FontFile(glyphs_, 1));
    const utimbuf times{kDesignTime, kDesignTime};
    ASSERT_EQ(utime(dir_.File("design.scr").c_str(), &times), 0);
  }

  void Export(const Case& c, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"export", "design.scr", c.file, "--width",
                                     std::to_string(c.width)};
    args.insert(args.end(), more.begin(), more.end());
    ProcessResult exported = Glyphfont(dir_, args);
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
  }

  // The output of a program, or "" with the test skipped when it is not installed.
  std::string Output(const std::string& program, std::vector<std::string> args) {
    test_support::Run run;
    run.program = program;
    run.args = std::move(args);
    run.adapter = dir_.File("adapter");
    ProcessResult result = test_support::RunProcess(run);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return result.out;
  }

  // `script` run by Debian's Python on the font; false when that Python lacks `module`.
  bool RunPython(const char* module, const char* script, std::vector<std::string> args,
                 std::string& out) {
    test_support::Run probe;
    probe.program = kPython;
    probe.args = {"-c", std::string("import ") + module};
    probe.adapter = dir_.File("adapter");
    if (test_support::RunProcess(probe).exit_code != 0) return false;
    WriteFile(dir_.File("script.py"), script);
    args.insert(args.begin(), dir_.File("script.py"));
    out = Output(kPython, args);
    return true;
  }

  TempDir dir_;
  Glyphs glyphs_ = PatternGlyphs();
};

TEST_F(GlyphfontOpenType, TheDirectoryIsSortedAndEveryTablePaddedAndSummed) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file + " " + std::to_string(c.width));
    Export(c);
    const std::string font = ReadFile(dir_.File(c.file));
    ASSERT_GE(font.size(), 12u);
    EXPECT_EQ(BigEndian(font, 0, 4), 0x00010000u);
    const uint32_t count = BigEndian(font, 4, 2);
    uint32_t power = 1, exponent = 0;
    while (power * 2 <= count) power *= 2, ++exponent;
    EXPECT_EQ(BigEndian(font, 6, 2), power * 16);
    EXPECT_EQ(BigEndian(font, 8, 2), exponent);
    EXPECT_EQ(BigEndian(font, 10, 2), count * 16 - power * 16);
    ASSERT_GE(font.size(), 12 + 16 * count);
    std::string tags, last;
    size_t end = 12 + 16 * count;
    for (uint32_t table = 0; table < count; ++table) {
      const size_t entry = 12 + 16 * table;
      const std::string tag = font.substr(entry, 4);
      const uint32_t offset = BigEndian(font, entry + 8, 4),
                     length = BigEndian(font, entry + 12, 4);
      SCOPED_TRACE(tag);
      EXPECT_LT(last, tag);
      EXPECT_EQ(offset % 4, 0u);
      EXPECT_EQ(offset, end) << "tables follow one another";
      ASSERT_LE(offset + ((length + 3) / 4 * 4), font.size());
      EXPECT_EQ(font.substr(offset + length, (4 - length % 4) % 4),
                std::string((4 - length % 4) % 4, '\0'));
      // head's sum is taken with its checkSumAdjustment as 0.
      uint32_t sum = Checksum(font, offset, length);
      if (tag == "head") sum -= BigEndian(font, offset + 8, 4);
      EXPECT_EQ(BigEndian(font, entry + 4, 4), sum);
      tags += tag + " ";
      last = tag;
      end = offset + (length + 3) / 4 * 4;
    }
    EXPECT_EQ(end, font.size());
    EXPECT_EQ(Checksum(font, 0, font.size()), 0xB1B0AFBAu);
    EXPECT_EQ(tags, c.file == "font.otb"
                        ? "EBDT EBLC OS/2 cmap head hhea hmtx maxp name post "
                        : "EBDT EBLC OS/2 cmap glyf head hhea hmtx loca maxp name post prep ");
  }
}

TEST_F(GlyphfontOpenType, FontToolsReadsEveryTableAndTheCellIsTheMetrics) {
  // Code page 437 from Unicode, and the other characters the console's map gives each code
  // (U+FFFD on the filled square, β on ß) where no code has them as its own.
  std::map<uint32_t, int> expected_map;
  for (int code = 1; code < 256; ++code) expected_map[platform::kCp437ToUnicode[code]] = code;
  for (int code = 1; code < 256; ++code) {
    for (char32_t character : platform::Cp437Characters(code)) {
      if (character <= 0xFFFF) expected_map.emplace(character, code);
    }
  }
  ASSERT_EQ(expected_map.at(0xFFFD), 0xFE);
  ASSERT_EQ(expected_map.at(0x03B2), 0xE1);
  std::string cmap;
  for (const auto& [character, glyph] : expected_map) {
    char pair[16];
    std::snprintf(pair, sizeof pair, "%s%X:%d", cmap.empty() ? "" : " ", character, glyph);
    cmap += pair;
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file + " " + std::to_string(c.width));
    Export(c);
    std::string out;
    if (!RunPython("fontTools", kReadTables, {dir_.File(c.file)}, out)) {
      GTEST_SKIP() << "python3-fonttools is not installed";
    }
    const auto lines = KeyedLines(out);
    const bool bitmap = c.file == "font.otb";
    auto value = [&lines](const std::string& key) {
      auto found = lines.find(key);
      return found == lines.end() ? std::string("(none)") : found->second;
    };
    EXPECT_EQ(value("log"), "''");
    EXPECT_EQ(value("tables"), bitmap
                                   ? "EBDT EBLC GlyphOrder OS/2 cmap head hhea hmtx maxp name post"
                                   : "EBDT EBLC GlyphOrder OS/2 cmap glyf head hhea hmtx loca "
                                     "maxp name post prep");
    // The TTF's strikes at 16 and 32 pixels beside its outlines.
    EXPECT_EQ(value("strikes"), bitmap ? "16x16" : "16x16 32x32");
    // 128 units a dot: the advance is the cell's width, ascent and descent its 16 rows.
    EXPECT_EQ(value("unitsPerEm"), "2048");
    const std::string date = std::to_string(kDesignTime + kSeconds1904To1970);
    EXPECT_EQ(value("dates"), date + " " + date);
    EXPECT_EQ(value("advances"), std::to_string(128 * c.width));
    EXPECT_EQ(value("hhea"), "1536 -512 0");
    EXPECT_EQ(value("typo"), "1536 -512 0 4");
    EXPECT_EQ(value("win"), "1536 512");
    EXPECT_EQ(value("ranges"), "True") << "the Unicode ranges of OS/2 are those the map reaches";
    EXPECT_EQ(value("maxp"), bitmap ? "0x5000 256" : "0x10000 256");
    EXPECT_EQ(value("fixed"), "1 9 2.0");
    EXPECT_EQ(value("glyph0"), ".notdef");
    if (!bitmap) {
      EXPECT_EQ(value("counterClockwise"), "0");
      std::string dots;
      for (int glyph = 0; glyph < 256; ++glyph) {
        const std::string cell = ExpectedCell(glyphs_, glyph, c.width, 1);
        dots += (glyph == 0 ? "" : " ") + std::to_string(std::count(cell.begin(), cell.end(), '#'));
      }
      EXPECT_EQ(value("dots"), dots);
    }
    auto maps = lines.equal_range("cmap");
    ASSERT_EQ(std::distance(maps.first, maps.second), 2);
    EXPECT_EQ(maps.first->second, "0 3 " + cmap);
    EXPECT_EQ(std::next(maps.first)->second, "3 1 " + cmap);
  }
}

// head's dates have 64 bits, but readers take the lower 32 alone (fontTools warns of the others)
// and a date before 1970 for a mistake: a design dated outside is given the nearest they take,
// also the largest date a file system holds, which no sum may overflow.
TEST_F(GlyphfontOpenType, TheDatesAreThoseReadersTake) {
  struct DateCase {
    time_t design;
    int64_t written;  // since 1904
  };
  const DateCase cases[] = {
      {std::numeric_limits<time_t>::max(), 0xFFFFFFFF},
      {0xFFFFFFFF - kSeconds1904To1970 + 1, 0xFFFFFFFF},
      {0xFFFFFFFF - kSeconds1904To1970, 0xFFFFFFFF},
      {-1000000000, kSeconds1904To1970},
  };
  for (const DateCase& date : cases) {
    SCOPED_TRACE(date.design);
    const timespec times[2] = {{date.design, 0}, {date.design, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir_.File("design.scr").c_str(), times, 0), 0);
    for (const Case& c : {kCases[1], kCases[2]}) {
      SCOPED_TRACE(c.file);
      Export(c);
      std::string out;
      if (!RunPython("fontTools", kReadTables, {dir_.File(c.file)}, out)) {
        GTEST_SKIP() << "python3-fonttools is not installed";
      }
      const auto lines = KeyedLines(out);
      ASSERT_EQ(lines.count("dates"), 1u);
      EXPECT_EQ(lines.find("dates")->second,
                std::to_string(date.written) + " " + std::to_string(date.written));
      EXPECT_EQ(lines.find("log")->second, "''");
    }
  }
}

TEST_F(GlyphfontOpenType, NamesComeFromTheFileOrNameAndThePostScriptNameIsSafe) {
  struct NameCase {
    std::vector<std::string> more;
    std::string family, postscript;
  };
  const std::vector<NameCase> cases = {
      {{}, "design", "design"},
      {{"--name", "Big Blue \xC3\xA9t\xC3\xA9-2"}, "Big Blue \xC3\xA9t\xC3\xA9-2", "BigBluet-2"},
      {{"--name", "line\nbreak\xFF"}, "line_break\xEF\xBF\xBD", "linebreak"},
      {{"--name", "\xC3\xA9"}, "\xC3\xA9", "Glyphcraft"},
  };
  for (const Case& c : kCases) {
    for (const NameCase& name : cases) {
      SCOPED_TRACE(c.file + " " + testing::PrintToString(name.more));
      Export(c, name.more);
      std::string out;
      if (!RunPython("fontTools", kReadTables, {dir_.File(c.file)}, out)) {
        GTEST_SKIP() << "python3-fonttools is not installed";
      }
      EXPECT_NE(out.find("\nname 1 " + name.family + "\n"), std::string::npos) << out;
      EXPECT_NE(out.find("\nname 2 Regular\n"), std::string::npos);
      EXPECT_NE(out.find("\nname 4 " + name.family + "\n"), std::string::npos);
      EXPECT_NE(out.find("\nname 6 " + name.postscript + "\n"), std::string::npos);
      EXPECT_NE(out.find("\nname 8 Glyphcraft\n"), std::string::npos);
    }
  }
  for (const char* file : {"long.otb", "long.ttf"}) {
    ProcessResult long_name =
        Glyphfont(dir_, {"export", "design.scr", file, "--name", std::string(256, 'x')});
    EXPECT_EQ(long_name.exit_code, 2);
    EXPECT_NE(long_name.err.find("at most 255"), std::string::npos) << long_name.err;
    EXPECT_FALSE(test_support::FileExists(dir_.File(file)));
  }
}

TEST_F(GlyphfontOpenType, FontconfigIndexesTheFamilyAsMonospacedAndTheStrikeAt16Pixels) {
  const std::string fc_query = FindProgram("fc-query");
  if (fc_query.empty()) GTEST_SKIP() << "fontconfig is not installed";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file + " " + std::to_string(c.width));
    Export(c, {"--name", "Glyph Test"});
    const std::string out = Output(
        fc_query,
        {"-f", "%{family}|%{style}|%{spacing}|%{pixelsize}|%{scalable}\n", dir_.File(c.file)});
    EXPECT_EQ(out, c.file == "font.otb" ? "Glyph Test|Regular|100|16|False\n"
                                        : "Glyph Test|Regular|100||True\n");
  }
}

TEST_F(GlyphfontOpenType, FreeTypeDrawsEveryGlyphDotForDotWithTheCellsAdvance) {
  struct Draw {
    Case font;
    int ppem;
    std::string mode;
    std::string drawn;  // what FreeType takes: the strike or the outlines
  };
  const std::vector<Draw> draws = {
      {{"font.otb", 8}, 16, "default", "strike"},  {{"font.otb", 9}, 16, "default", "strike"},
      {{"font.ttf", 8}, 16, "default", "strike"},  {{"font.ttf", 9}, 16, "light", "strike"},
      {{"font.ttf", 9}, 32, "default", "strike"},  {{"font.ttf", 8}, 16, "outline", "outline"},
      {{"font.ttf", 9}, 16, "outline", "outline"}, {{"font.ttf", 9}, 32, "outline", "outline"},
      {{"font.ttf", 8}, 48, "default", "outline"},
  };
  for (const Draw& draw : draws) {
    SCOPED_TRACE(draw.font.file + " " + std::to_string(draw.font.width) + " at " +
                 std::to_string(draw.ppem) + " " + draw.mode);
    Export(draw.font);
    std::string out;
    if (!RunPython("freetype", kDrawGlyphs,
                   {dir_.File(draw.font.file), std::to_string(draw.ppem),
                    std::to_string(draw.font.width), draw.mode},
                   out)) {
      GTEST_SKIP() << "python3-freetype is not installed";
    }
    const int scale = draw.ppem / 16;
    std::istringstream lines(out);
    std::string advance, drawn, cell;
    int glyph = 0;
    for (; lines >> advance >> drawn >> cell; ++glyph) {
      SCOPED_TRACE(glyph);
      ASSERT_LT(glyph, 256);
      EXPECT_EQ(advance, std::to_string(draw.font.width * scale) + ".0");
      EXPECT_EQ(drawn, draw.drawn);
      EXPECT_EQ(cell, ExpectedCell(glyphs_, glyph, draw.font.width, scale));
    }
    EXPECT_EQ(glyph, 256) << out.substr(0, 200);
  }
}

// A console font of 512 glyphs as the base: its glyphs, the design on those its table gives
// U+0021-U+007E, .notdef drawn as its glyph of U+FFFD, and the map from its table, each glyph's
// first character on it and the others where no glyph has them first.
TEST_F(GlyphfontOpenType, ABaseFontGivesItsGlyphsAndItsTable) {
  const std::string base = "/usr/share/consolefonts/LatArCyrHeb-16.psf.gz";
  if (!test_support::FileExists(base)) GTEST_SKIP() << "console-data's fonts are missing";
  const ParsedPsf psf = ParsePsf(Gunzip(base));
  ASSERT_EQ(psf.count, 512u);
  std::string rows = psf.glyphs;
  for (int code = 33; code <= 126; ++code) {
    for (size_t glyph : GlyphsListing(psf, static_cast<char32_t>(code))) {
      std::copy(glyphs_[code - 33].begin(), glyphs_[code - 33].end(), rows.begin() + 16 * glyph);
    }
  }
  std::map<uint32_t, size_t> expected_map;
  for (bool firsts : {true, false}) {
    for (size_t glyph = 1; glyph < psf.count; ++glyph) {
      const std::u32string own = psf.table[glyph].substr(0, psf.table[glyph].find(0xFFFE));
      for (size_t i = firsts ? 0 : 1; i < (firsts ? std::min<size_t>(1, own.size()) : own.size());
           ++i) {
        if (own[i] <= 0xFFFF) expected_map.emplace(own[i], glyph);
      }
    }
  }
  std::string cmap;
  for (const auto& [character, glyph] : expected_map) {
    char pair[24];
    std::snprintf(pair, sizeof pair, "%s%X:%zu", cmap.empty() ? "" : " ", character, glyph);
    cmap += pair;
  }
  const size_t replacement = GlyphsListing(psf, 0xFFFD).at(0);
  for (const char* file : {"font.otb", "font.ttf"}) {
    SCOPED_TRACE(file);
    Export({file, 8}, {"--base", base});
    std::string tables, drawn;
    if (!RunPython("fontTools", kReadTables, {dir_.File(file)}, tables) ||
        !RunPython("freetype", kDrawGlyphs, {dir_.File(file), "16", "8", "default"}, drawn)) {
      GTEST_SKIP() << "python3-fonttools or python3-freetype is not installed";
    }
    const auto lines = KeyedLines(tables);
    auto value = [&lines](const std::string& key) {
      auto found = lines.find(key);
      return found == lines.end() ? std::string("(none)") : found->second;
    };
    EXPECT_EQ(value("log"), "''");
    EXPECT_EQ(value("maxp"), std::string(file) == "font.otb" ? "0x5000 512" : "0x10000 512");
    EXPECT_EQ(value("ranges"), "True");
    auto maps = lines.equal_range("cmap");
    ASSERT_EQ(std::distance(maps.first, maps.second), 2);
    EXPECT_EQ(std::next(maps.first)->second, "3 1 " + cmap);

    std::istringstream cells(drawn);
    std::string advance, kind, cell;
    size_t glyph = 0;
    for (; cells >> advance >> kind >> cell; ++glyph) {
      SCOPED_TRACE(glyph);
      ASSERT_LT(glyph, 512u);
      std::string expected;
      for (int row = 0; row < 16; ++row) {
        const auto bits = static_cast<uint8_t>(rows[16 * (glyph == 0 ? replacement : glyph) + row]);
        for (int dot = 0; dot < 8; ++dot) expected += bits & (0x80 >> dot) ? '#' : '.';
      }
      EXPECT_EQ(cell, expected);
    }
    EXPECT_EQ(glyph, 512u);
  }
}

}  // namespace
}  // namespace glyphfont_test
