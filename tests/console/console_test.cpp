// Glyphcraft, RAMGLYPH and glyphfont's PSF on a real Linux console: Debian's kernel on an emulated
// VGA, the console's characters checked dot for dot in QEMU's picture of the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "tests/console/console_guest.h"
#include "tests/support/glyphfont_support.h"

namespace {

using console_test::CellLook;
using console_test::ConsoleGuest;
using console_test::DotsDiffering;
using console_test::GlyphRows;
using console_test::kColumns;
using console_test::Picture;
using glyphfont_test::Glyphs;

constexpr char kBaseFont[] = "/usr/share/consolefonts/lat9w-16.psf.gz";
constexpr char kKnownFont[] = "/usr/share/consolefonts/default8x16.psf.gz";
constexpr char kFourteenRowFont[] = "/usr/share/consolefonts/lat9w-14.psf.gz";

bool InFontFile(char32_t character) { return character >= 0x21 && character <= 0x7E; }

// The character /show puts at cell (column, row), from 0.
char32_t ShownAt(int column, int row) {
  const auto& text = console_test::ShownText();
  if (row >= static_cast<int>(text.size()) || column >= static_cast<int>(text[row].size())) {
    return U' ';
  }
  return text[row][column];
}

char32_t FirstCodePoint(const std::string& utf8) {
  const auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(utf8[i])); };
  if (utf8.empty()) return U' ';
  if (byte(0) < 0x80) return byte(0);
  if (byte(0) < 0xE0) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
  return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

// A console font as setfont loads it, and the glyph its table gives a character.
struct KnownFont {
  glyphfont_test::ParsedPsf psf;
  explicit KnownFont(const std::string& path) : psf(glyphfont_test::ParsePsf(glyphfont_test::Gunzip(path))) {}
  int Position(char32_t character) const {
    const std::vector<size_t> glyphs = glyphfont_test::GlyphsListing(psf, character);
    return glyphs.empty() ? -1 : static_cast<int>(glyphs.front());
  }
  GlyphRows Rows(int position) const { return glyphfont_test::RowsOf(psf.glyphs, position); }
};

// The cells of `screen` that differ from `expected`, told one a line (at most ten); "" for none.
std::string CellsDiffering(const Picture& screen,
                           const std::function<CellLook(int, int)>& expected) {
  std::string told;
  int count = 0;
  for (int row = 0; row < console_test::RowsOf(screen); ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const CellLook look = expected(column, row);
      const int dots = DotsDiffering(screen, column, row, look);
      if (dots == 0) continue;
      if (++count <= 10) {
        char line[96];
        std::snprintf(line, sizeof line, "cell %d,%d: glyph %02xh in %02xh, %d dots differ\n",
                      column + 1, row + 1, look.position, look.attribute, dots);
        told += line;
      }
    }
  }
  return count == 0 ? "" : std::to_string(count) + " cells differ:\n" + told;
}

// /show's text in grey on black as `font` shows it, with `design`'s glyphs on the characters of a
// font file.
std::function<CellLook(int, int)> ShownTextIn(const KnownFont& font, const Glyphs& design) {
  return [&font, &design](int column, int row) {
    const char32_t shown = ShownAt(column, row);
    const int position = font.Position(shown);
    return CellLook{InFontFile(shown) ? design[shown - 0x21] : font.Rows(position), position, 0x07};
  };
}

// RAMGLYPH on the console changes the characters of the design and no other: in the console's
// own font of 16 rows, and in a font of 14 rows, which takes the top rows of the shapes as a VGA
// in a 14-row mode does; on its standard output, and on the console GLYPHCRAFT_CONSOLE names.
TEST(ConsoleRamglyph, LoadsTheDesignIntoTheConsoleFontAndNothingElse) {
  const Glyphs design = glyphfont_test::PatternGlyphs();
  ConsoleGuest guest({{"/DESIGN.SCR", glyphfont_test::FontFile(design)},
                      {"/FOURTEEN.psf", glyphfont_test::Gunzip(kFourteenRowFont)}});
  CONSOLE_GUEST_START(guest);
  console_test::GuestMachine& pc = guest.machine();
  struct Case {
    const char* font_load;
    const char* ramglyph;
    int height;
    const char* name;
  };
  for (const Case& c :
       {Case{"true", "ramglyph /DESIGN.SCR >/dev/tty1", 16, "ramglyph"},
        Case{"setfont -C /dev/tty1 /FOURTEEN.psf",
             "GLYPHCRAFT_CONSOLE=/dev/tty1 ramglyph /DESIGN.SCR >/dev/null", 14,
             "ramglyph-14-rows"}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(pc.Run(std::string(c.font_load) + " && show"), 0);
    const Picture before = pc.Screen();
    ASSERT_EQ(console_test::RowsOf(before, c.height) * c.height, before.height);
    std::string errors;
    ASSERT_EQ(pc.Run(std::string(c.ramglyph) + " 2>/tmp/err; status=$?; cat /tmp/err; "
                     "exit $status", &errors), 0)
        << errors;
    EXPECT_EQ(errors, "");
    ASSERT_EQ(pc.Run("show"), 0);
    const Picture after = guest.Screen(c.name);
    ASSERT_EQ(after.height, before.height);
    for (int row = 0; row < console_test::RowsOf(after, c.height); ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const char32_t shown = ShownAt(column, row);
        if (InFontFile(shown)) {
          CellLook look{design[shown - 0x21], static_cast<int>(shown), 0x07};
          EXPECT_EQ(DotsDiffering(after, column, row, look, c.height), 0)
              << "character " << static_cast<uint32_t>(shown);
        } else {
          EXPECT_TRUE(console_test::SameCell(before, after, column, row, c.height))
              << "cell " << column + 1 << "," << row + 1 << " changed";
        }
      }
    }
  }
}

// A console whose font RAMGLYPH may not set is left alone with one line, and the adapter is loaded
// all the same; GLYPHCRAFT_CONSOLE=off leaves it alone without a word.
TEST(ConsoleRamglyph, LeavesAConsoleItMayNotSetAloneWithOneLine) {
  ConsoleGuest guest({{"/DESIGN.SCR", glyphfont_test::FontFile(glyphfont_test::PatternGlyphs())}});
  CONSOLE_GUEST_START(guest);
  console_test::GuestMachine& pc = guest.machine();
  ASSERT_EQ(pc.Run("show"), 0);
  const Picture before = pc.Screen();
  std::string said;
  // The device is open to all, but only its owner or the system's administrator sets a font.
  ASSERT_EQ(pc.Run("chmod 666 /dev/tty1 && su user -c 'GLYPHCRAFT_ADAPTER=/tmp/user "
                   "GLYPHCRAFT_CONSOLE=/dev/tty1 ramglyph /DESIGN.SCR >/dev/null'", &said),
            0)
      << said;
  EXPECT_EQ(said, "ramglyph: the console's font is left alone: it cannot be set (Operation not "
                  "permitted)\r\n");
  ASSERT_EQ(pc.Run("GLYPHCRAFT_CONSOLE=off ramglyph /DESIGN.SCR 2>&1 >/dev/tty1", &said), 0);
  EXPECT_EQ(said, "");
  ASSERT_EQ(pc.Run("show"), 0);
  const Picture after = guest.Screen("ramglyph-refused");
  for (int row = 0; row < console_test::RowsOf(after); ++row) {
    for (int column = 0; column < kColumns; ++column) {
      EXPECT_TRUE(console_test::SameCell(before, after, column, row))
          << "cell " << column + 1 << "," << row + 1 << " changed";
    }
  }
}

// A PSF exported over a base font and loaded with setfont shows the design's characters and
// the base font's others.
TEST(ConsolePsf, ShowsTheDesignAndTheBaseFontsOtherGlyphs) {
  const Glyphs design = glyphfont_test::PatternGlyphs();
  test_support::TempDir host;
  test_support::WriteFile(host.File("DESIGN.SCR"), glyphfont_test::FontFile(design));
  const test_support::ProcessResult exported = glyphfont_test::Glyphfont(
      host, {"export", "DESIGN.SCR", "EDITED.psf", "--base", kBaseFont});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  ConsoleGuest guest({{"/EDITED.psf", test_support::ReadFile(host.File("EDITED.psf"))}});
  CONSOLE_GUEST_START(guest);
  console_test::GuestMachine& pc = guest.machine();
  std::string said;
  ASSERT_EQ(pc.Run("setfont -C /dev/tty1 /EDITED.psf && show", &said), 0) << said;
  const KnownFont base(kBaseFont);
  const Picture screen = guest.Screen("psf");
  EXPECT_EQ(CellsDiffering(screen, ShownTextIn(base, design)), "");
}

// Glyphcraft's terminal front on the console of the user who runs it: its start screen in the
// console's font, Apply changes the console's characters, Reset puts the console's font back,
// and what was applied last stays on the console after Glyphcraft has ended.
TEST(ConsoleGlyphcraft, ShowsItsScreenAndAppliesAndResetsTheConsoleFont) {
  test_support::TempDir host;
  test_support::Run run;
  run.program = "glyphcraft";
  run.cwd = host.path();
  run.adapter = host.File("adapter");
  run.script = "wait 300\ndump start.txt\nkey F6\nwait 600\ndump applied.txt\nkey F5\nwait 600\n"
               "dump reset.txt\n";
  const test_support::ProcessResult scripted = test_support::RunProcess(run);
  ASSERT_EQ(scripted.exit_code, 124) << scripted.err;
  const auto dump = [&](const std::string& name) {
    return test_support::ParseDump(test_support::ReadFile(host.File(name)));
  };
  const test_support::Dump start = dump("start.txt"), applied = dump("applied.txt"),
                           reset = dump("reset.txt");

  ConsoleGuest guest({{"/KNOWN.psf", glyphfont_test::Gunzip(kKnownFont)}});
  CONSOLE_GUEST_START(guest);
  console_test::GuestMachine& pc = guest.machine();
  ASSERT_EQ(pc.Run("setfont -C /dev/tty1 /KNOWN.psf"), 0);
  // As a user logged in there: the console is the user's, and Glyphcraft's controlling terminal.
  ASSERT_EQ(pc.Run("chown user /dev/tty1 && su user -c 'TERM=linux GLYPHCRAFT_FRONT=terminal "
                   "GLYPHCRAFT_ADAPTER=/tmp/user setsid -c glyphcraft </dev/tty1 >/dev/tty1 "
                   "2>/tmp/err &'"),
            0);
  const KnownFont known(kKnownFont);
  // Each cell's character through the console's map, in the known font or blank where Apply
  // loaded Glyphcraft's glyphs, which start blank; the mouse cursor over its cell as the
  // driver's masks draw it.
  const auto looks = [&](const test_support::Dump& screen, bool applied_glyphs) {
    int mouse_column = 0, mouse_row = 0;
    std::sscanf(screen.mouse.c_str(), "mouse %d %d", &mouse_column, &mouse_row);
    return [&screen, &known, applied_glyphs, mouse_column, mouse_row](int column, int row) {
      const char32_t character = FirstCodePoint(screen.text[row][column]);
      const int position = known.Position(character);
      const GlyphRows rows =
          applied_glyphs && InFontFile(character) ? GlyphRows{} : known.Rows(position);
      uint8_t attribute = screen.attribute[row][column];
      if (column + 1 == mouse_column && row + 1 == mouse_row) attribute = (attribute & 0x77) ^ 0x77;
      return CellLook{rows, position, attribute};
    };
  };
  const auto shows = [&](const test_support::Dump& screen, bool applied_glyphs) {
    return [&, applied_glyphs](const Picture& picture) {
      return CellsDiffering(picture, looks(screen, applied_glyphs)).empty();
    };
  };
  const Picture started = guest.ScreenWhen("glyphcraft-start", shows(start, false));
  EXPECT_EQ(CellsDiffering(started, looks(start, false)), "");
  ASSERT_TRUE(pc.SendKey("f6"));
  const Picture after_apply = guest.ScreenWhen("glyphcraft-applied", shows(applied, true));
  EXPECT_EQ(CellsDiffering(after_apply, looks(applied, true)), "");
  ASSERT_TRUE(pc.SendKey("f5"));
  const Picture after_reset = guest.ScreenWhen("glyphcraft-reset", shows(reset, false));
  EXPECT_EQ(CellsDiffering(after_reset, looks(reset, false)), "");
  ASSERT_TRUE(pc.SendKey("f6"));
  guest.ScreenWhen("glyphcraft-applied-again", shows(applied, true));
  // Exit, and Yes, which the dialog offers first.
  ASSERT_TRUE(pc.SendKey("f10"));
  ASSERT_TRUE(pc.SendKey("ret"));
  ASSERT_EQ(pc.Run("for i in $(seq 300); do pidof glyphcraft >/dev/null || exit 0; sleep 0.1; "
                   "done; exit 1"),
            0);
  ASSERT_EQ(pc.Run("show"), 0);
  EXPECT_EQ(CellsDiffering(guest.Screen("after-glyphcraft"), ShownTextIn(known, Glyphs{})), "");
  std::string errors;
  pc.Run("cat /tmp/err", &errors);
  EXPECT_EQ(errors, "");
}

}  // namespace
