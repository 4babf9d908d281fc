// The README's first session, step by step, with the real programs in a folder for fonts and on
// an adapter of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/internal/host/builtin_font.h"
#include "tests/support/font_files.h"
#include "tests/support/test_support.h"

namespace {

using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::TempDir;

class FirstSession : public ::testing::Test {
 protected:
  // Runs `program` in the folder for fonts, as the user does from a shell there.
  ProcessResult Step(const std::string& program, std::vector<std::string> args,
                     const std::string& script = "") {
    test_support::Run run;
    run.program = program;
    run.args = std::move(args);
    run.cwd = fonts_.path();
    run.script = script;
    run.adapter = machine_.File("adapter");
    return RunProcess(run);
  }

  // The script line that dumps the screen beside the adapter, out of the folder for fonts.
  std::string DumpLine(const std::string& name) const {
    return "dump " + machine_.File(name) + "\n";
  }
  test_support::Dump Screen(const std::string& name) const {
    return test_support::ParseDump(ReadFile(machine_.File(name)));
  }

  // The 16 row bytes of `code` in the font the adapter holds.
  std::string AdapterGlyph(uint8_t code) {
    EXPECT_EQ(Step("vgactl", {"font", machine_.File("font.bin")}).exit_code, 0);
    return ReadFile(machine_.File("font.bin")).substr(16 * code, 16);
  }

  TempDir fonts_;    // "make a folder for fonts and start there"
  TempDir machine_;  // the adapter and the scripts, kept out of the folder for fonts
};

std::string Cells(const test_support::Dump& screen, int column, int row, int count) {
  std::string text;
  for (int at = column; at < column + count; ++at) text += screen.Char(at, row);
  return text;
}

// The grid cursor starts on column 4, row 8, so Space changes that dot of A.
constexpr int kEditedColumn = 4;
constexpr int kEditedRow = 8;
constexpr int kRecordOfA = 'A' - 33;

TEST_F(FirstSession, TheReadmesStepsMakeAFontAndShowItAgain) {
  // 1. Make a folder for fonts and start there: glyphfont builtin BASE.SCR, then glyphcraft.
  ProcessResult builtin = Step("glyphfont", {"builtin", "BASE.SCR"});
  ASSERT_EQ(builtin.exit_code, 0) << builtin.err;
  const std::string base = ReadFile(fonts_.File("BASE.SCR"));
  ASSERT_EQ(base.size(), test_support::kFontFileBytes);

  // The README's steps 2 to 6 as keys, each with its words.
  const std::string script =
      "wait 300\n"
      "# 2. Press F3, choose base with Up and Down and press Enter\n"
      "key F3\n"
      "wait 500\n" +
      DumpLine("load.txt") +
      "key Enter\n"
      "wait 500\n"
      "# 3. Edit: Space sets or clears the dot under the grid cursor\n"
      "key Space\n"
      "wait 300\n" +
      DumpLine("edited.txt") +
      "# 4. Press F2, Ctrl+Y first to empty it, type a name such as MYFONT and press Enter,\n"
      "#    then Enter again for Save\n"
      "key F2\n"
      "key C-y\n"
      "type MYFONT\n"
      "key Enter\n"
      "key Enter\n"
      "wait 1000\n" +
      DumpLine("saved.txt") +
      "# 5. Press F6 to see it on the whole screen\n"
      "key F6\n"
      "wait 500\n"
      "# 6. Press F10, then Enter for Yes, to quit\n"
      "key F10\n"
      "wait 300\n"
      "key Enter\n"
      "wait 300\n";
  ProcessResult session = Step("glyphcraft", {}, script);
  ASSERT_EQ(session.exit_code, 0) << session.err;
  EXPECT_NE(session.out.find(" Font Name: MYFONT"), std::string::npos) << session.out;
  // The list holds base alone, chosen; loaded, it names the font; saved, the new name does.
  EXPECT_EQ(Cells(Screen("load.txt"), 5, 5, 17), " -  base         ");
  EXPECT_EQ(Screen("load.txt").Attr(5, 5), 0x30);
  EXPECT_EQ(Cells(Screen("edited.txt"), 66, 7, 8), "BASE    ");
  EXPECT_EQ(Cells(Screen("edited.txt"), 15, 25, 5), " 4/ 8");
  EXPECT_EQ(Cells(Screen("saved.txt"), 66, 7, 8), "MYFONT  ");

  // The saved font is the VGA font with the one dot changed; BASE.SCR is as glyphfont made it.
  std::string expected = base;
  char& edited_dot = expected[128 * kRecordOfA + 16 * (kEditedColumn - 1) + kEditedRow - 1];
  edited_dot = edited_dot != 0 ? 0 : 1;
  EXPECT_EQ(ReadFile(fonts_.File("MYFONT.SCR")), expected);
  EXPECT_EQ(ReadFile(fonts_.File("BASE.SCR")), base);

  std::string vga_a(reinterpret_cast<const char*>(&platform::kBuiltinFont[16 * 'A']), 16);
  std::string edited_a = vga_a;
  edited_a[kEditedRow - 1] =
      static_cast<char>(edited_a[kEditedRow - 1] ^ (0x80 >> (kEditedColumn - 1)));
  // Applied with F6, the shapes stay in the adapter after the quit.
  EXPECT_EQ(AdapterGlyph('A'), edited_a);

  // 7. See it again: vgactl reset, ramglyph MYFONT.SCR, vgactl chars "Hello".
  ASSERT_EQ(Step("vgactl", {"reset"}).exit_code, 0);
  ASSERT_EQ(AdapterGlyph('A'), vga_a);
  ProcessResult loaded = Step("ramglyph", {"MYFONT.SCR"});
  ASSERT_EQ(loaded.exit_code, 0) << loaded.out << loaded.err;
  EXPECT_NE(loaded.out.find("MYFONT.SCR was loaded into Video RAM."), std::string::npos);
  ProcessResult chars = Step("vgactl", {"chars", "Hello"});
  ASSERT_EQ(chars.exit_code, 0) << chars.err;
  EXPECT_EQ(AdapterGlyph('A'), edited_a);
  ProcessResult text = Step("vgactl", {"text"});
  ASSERT_EQ(text.exit_code, 0);
  EXPECT_NE(text.out.find("\nHello "), std::string::npos) << text.out;
  ProcessResult shot = Step("vgactl", {"shot", machine_.File("myfont.png")});
  EXPECT_EQ(shot.exit_code, 0) << shot.err;
  EXPECT_TRUE(test_support::FileExists(machine_.File("myfont.png")));

  // 8. Export it for the console.
  ProcessResult exported = Step("glyphfont", {"export", "MYFONT.SCR", "myfont.psf"});
  EXPECT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_TRUE(test_support::FileExists(fonts_.File("myfont.psf")));
}

}  // namespace
