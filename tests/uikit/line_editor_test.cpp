// The line editor driven by keys: what the field and the cursor show between keys, and what it
// answers.
#include "uikit/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc.h"
#include "tests/support/test_support.h"

namespace {

using test_support::ParseDump;
using test_support::TestMachine;

// The field starts at (30, 8), drawn white on green as the save dialog does.
constexpr int kColumn = 30, kRow = 8;
constexpr uint8_t kFieldAttr = 0x2F;

struct View {
  std::string keys;   // script lines that run before the field is looked at
  std::string field;  // the field's cells as the dump shows them (code page 437 in UTF-8)
  int cursor;         // the field position the cursor is on, 1-based
};

struct EditCase {
  std::string name;
  uint8_t max;
  std::string initial;
  std::vector<View> views;
  std::string last_keys;  // the keys that end the editor
  std::string result;
};

// The number of characters in a UTF-8 text.
size_t Cells(const std::string& utf8) {
  size_t count = 0;
  for (char byte : utf8) count += (static_cast<uint8_t>(byte) & 0xC0) != 0x80;
  return count;
}

// Runs the editor over the case's keys, checks each view and the answer.
void RunCase(const EditCase& c) {
  test_support::TempDir dir;
  std::string script = "wait 5\ndump " + dir.File("view0") + "\n";
  for (size_t i = 0; i < c.views.size(); ++i) {
    script += c.views[i].keys + "wait 5\ndump " + dir.File("view" + std::to_string(i + 1)) + "\n";
  }
  script += c.last_keys;
  TestMachine m(script);
  pc::GotoXY(kColumn, kRow);
  pc::Write(std::string(c.max, '#'));  // old text in the field's cells: the blank covers it
  pc::GotoXY(kColumn, kRow);
  pc::SetTextAttr(kFieldAttr);
  EXPECT_EQ(LIN_EDT(c.max, c.initial), c.result) << c.name;
  EXPECT_NE(ParseDump(m.Dump()).cursor.find("hidden"), std::string::npos) << c.name;

  std::vector<View> views = {{"", c.initial.substr(0, c.max), 1}};  // plain ASCII initial texts
  views.insert(views.end(), c.views.begin(), c.views.end());
  for (size_t i = 0; i < views.size(); ++i) {
    const test_support::Dump dump =
        ParseDump(test_support::ReadFile(dir.File("view" + std::to_string(i))));
    const std::string field = views[i].field + std::string(c.max - Cells(views[i].field), ' ');
    std::string shown;
    for (int column = kColumn; column < kColumn + c.max; ++column) {
      shown += dump.Char(column, kRow);
      EXPECT_EQ(dump.Attr(column, kRow), kFieldAttr) << c.name << " view " << i;
    }
    EXPECT_EQ(shown, field) << c.name << " view " << i;
    EXPECT_EQ(dump.cursor, "cursor " + std::to_string(kColumn + views[i].cursor - 1) + " " +
                               std::to_string(kRow) + " visible")
        << c.name << " view " << i;
    EXPECT_EQ(dump.Char(kColumn + c.max, kRow), " ") << c.name << ": nothing beyond the field";
  }
}

TEST(LineEditor, EditingKeys) {
  const std::string kRight3 = "key Right\nkey Right\nkey Right\n";
  const EditCase cases[] = {
      {"start", 8, "NONAME", {}, "key Enter\n", "NONAME"},
      {"a full field: End, then typing replaces the last", 8, "ABCDEFGH",
       {{"key End\n", "ABCDEFGH", 8}, {"type Z\n", "ABCDEFGZ", 8}, {"type Y\n", "ABCDEFGY", 8}},
       "key Enter\n", "ABCDEFGY"},
      {"End of a short text", 8, "ABC",
       {{"key End\n", "ABC", 4}, {"type d\n", "ABCd", 5}}, "key Enter\n", "ABCd"},
      {"Right stops after the last character", 8, "AB",
       {{kRight3 + "key Right\n", "AB", 3}}, "key Enter\n", "AB"},
      {"Right never passes max", 8, "ABCDEFGH",
       {{kRight3 + kRight3 + kRight3 + "key Right\n", "ABCDEFGH", 8}, {"type x\n", "ABCDEFGx", 8}},
       "key Enter\n", "ABCDEFGx"},
      {"Left stops at 1", 8, "AB",
       {{"key Right\nkey Left\nkey Left\nkey Left\n", "AB", 1}}, "key Enter\n", "AB"},
      {"Backspace at position 1 deletes the first character", 8, "ABC",
       {{"key Backspace\n", "BC", 1}}, "key Enter\n", "BC"},
      {"Backspace in the middle", 8, "ABCD",
       {{"key Right\nkey Right\nkey Backspace\n", "ACD", 2}}, "key Enter\n", "ACD"},
      {"Backspace at the end", 8, "ABCD",
       {{"key End\nkey Backspace\n", "ABC", 4}}, "key Enter\n", "ABC"},
      {"Del under the cursor", 8, "ABCD",
       {{"key Right\nkey Del\n", "ACD", 2}}, "key Enter\n", "ACD"},
      {"Del past the end", 8, "AB", {{"key End\nkey Del\n", "AB", 3}}, "key Enter\n", "AB"},
      {"Home", 8, "ABCD",
       {{"key End\nkey Home\n", "ABCD", 1}, {"type Z\n", "ZABCD", 2}}, "key Enter\n", "ZABCD"},
      {"Ctrl+Y empties the field", 8, "ABC",
       {{"key End\nkey C-y\n", "", 1}}, "key Enter\n", ""},
      {"typing in the middle of a full field pushes the last out", 8, "ABCDEFGH",
       {{"key Right\nkey Right\ntype x\n", "ABxCDEFG", 4}}, "key Enter\n", "ABxCDEFG"},
      {"control codes are typed in", 8, "AB",
       {{"code 1 30\nkey Tab\n", "\u263A\u25CBAB", 3}}, "key Enter\n", "\x01\tAB"},
      {"Up and other extended keys do nothing; Down ends", 8, "AB",
       {{"key Up\nkey F1\nkey PgDn\n", "AB", 1}}, "key Down\n", "AB"},
      {"Alt+] and Alt+D are no Esc and no Space", 8, "AB",
       {{"key A-]\nkey A-d\n", "AB", 1}}, "key Enter\n", "AB"},
      {"Backspace and Del on an empty field", 8, "",
       {{"key Backspace\nkey Del\n", "", 1}, {"type a\nkey Home\nkey Backspace\n", "", 1}},
       "key Enter\n", ""},
      {"Esc answers STOP", 8, "AB", {{"type xyz\n", "xyzAB", 4}}, "key Esc\n", "STOP"},
      {"a longer initial text keeps its start", 4, "ABCDEF", {}, "key Enter\n", "ABCD"},
      {"one column", 1, "", {{"type a\n", "a", 1}, {"type b\n", "b", 1}}, "key Enter\n", "b"},
  };
  for (const EditCase& c : cases) RunCase(c);
}

}  // namespace
