#include "tests/hardening/soak_check.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "tests/support/font_files.h"
#include "tests/support/glyphcraft_run.h"

namespace soak {
namespace {

using editor_test::Cells;
using editor_test::Look;
using test_support::Dump;
using test_support::kFontFileBytes;

constexpr uint8_t kTableCursor = 0x34;   // 4 on 3
constexpr uint8_t kTableCell = 0x70;     // 0 on 7
constexpr uint8_t kChosenLabel = 0x7F;   // 15 on 7
constexpr uint8_t kChosenEntry = 0x30;   // 0 on 3
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;

struct Area {
  int left, top, right, bottom;
  bool Holds(int column, int row) const {
    return left <= column && column <= right && top <= row && row <= bottom;
  }
};

// What changes on the main screen between commands.
std::vector<Area> ChangingAreas() {
  std::vector<Area> areas = {
      {2, 2, 17, 17},    // the grid
      {32, 2, 78, 3},    // the table cursor
      {1, 25, 80, 25},   // the status line
      {66, 7, 73, 7},    // the font name
      {39, 18, 39, 18},  // the preview character
  };
  for (int n = 1; n <= 12; ++n) {
    const editor_test::ButtonGeometry& b = editor_test::MainButton(n);
    areas.push_back({b.column, b.row - b.half_height, b.column + b.length, b.row + b.half_height + 1});
  }
  return areas;
}

bool SameCell(const Dump& a, const Dump& b, int column, int row) {
  return a.Char(column, row) == b.Char(column, row) && a.Attr(column, row) == b.Attr(column, row);
}

bool Inside(const std::string& line, const char* format) {
  int column = 0, row = 0;
  char state[16] = {};
  int fields = std::sscanf(line.c_str(), format, &column, &row, state);
  return fields >= 2 && column >= 1 && column <= 80 && row >= 1 && row <= 25;
}

std::string At(int column, int row) {
  return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

std::string MainScreenRule(const Dump& start, const Dump& screen) {
  static const std::vector<Area> changing = ChangingAreas();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      bool changes = false;
      for (const Area& area : changing) changes = changes || area.Holds(column, row);
      if (!changes && !SameCell(start, screen, column, row)) {
        return "the main screen changed at " + At(column, row);
      }
    }
  }

  int marked = 0;
  std::string marked_code;
  for (int row = 2; row <= 3; ++row) {
    for (int column = 32; column <= 78; ++column) {
      uint8_t attribute = screen.Attr(column, row);
      if (attribute == kTableCursor) {
        ++marked;
        int code = row == 2 ? column + 1 : column + 48;
        marked_code = editor_test::Cp437(static_cast<uint8_t>(code));
        if (screen.Char(column, row) != marked_code) return "the table cell " + At(column, row) + " is wrong";
      } else if (attribute != kTableCell) {
        return "the table cell " + At(column, row) + " has colours " + std::to_string(attribute);
      }
    }
  }
  if (marked != 1) return std::to_string(marked) + " table cells are highlighted";
  if (screen.Char(2, 25) != marked_code || screen.Char(11, 25) != marked_code) {
    return "the table cursor is on " + marked_code + " but the status line shows " +
           screen.Char(2, 25) + " and " + screen.Char(11, 25);
  }

  if (editor_test::ButtonPressed(screen, 4) && editor_test::ButtonPressed(screen, 5)) {
    return "Draw and Erase are both on";
  }

  int cursors = 0;
  std::string cursor_at;
  for (int column = 1; column <= 8; ++column) {
    for (int row = 1; row <= 16; ++row) {
      Look look = editor_test::PixelLook(screen, column, row);
      if (look == Look::kCursorOnClear || look == Look::kCursorOnSet) {
        ++cursors;
        char text[8];
        std::snprintf(text, sizeof text, "%2d/%2d", column, row);
        cursor_at = text;
      } else if (look != Look::kClear && look != Look::kSet) {
        return "the grid pixel " + At(column, row) + " is neither set nor clear";
      }
    }
  }
  if (cursors != 1) return std::to_string(cursors) + " grid cells show the grid cursor";
  if (editor_test::GridCoordinates(screen) != cursor_at) {
    return "the grid cursor is at " + cursor_at + " but the status line says " +
           editor_test::GridCoordinates(screen);
  }
  return {};
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The name the save dialog makes of its field: every character the name filter keeps.
std::string FieldName(const Dump& screen) {
  std::string name;
  for (int column = 34; column <= 41; ++column) {
    const std::string& cell = screen.Char(column, 8);
    if (cell.size() != 1) continue;
    char c = cell[0];
    if ((c >= '0' && c <= '9') || (c >= 64 && c <= 122)) name += c;
  }
  return name;
}

}  // namespace

Dialog DialogOn(const Dump& screen) {
  if (screen.Row(5).find(" Save font ") != std::string::npos) return Dialog::kSave;
  if (screen.Row(2).find(" Load font ") != std::string::npos) return Dialog::kLoad;
  if (screen.Row(10).find(" About to Quit ") != std::string::npos) return Dialog::kQuit;
  if (screen.Row(10).find(" Error ") != std::string::npos) return Dialog::kError;
  return Dialog::kNone;
}

std::string BrokenRule(const Dump& start, const Dump& screen) {
  if (screen.text.size() != 25 || screen.attribute.size() != 25) return "the dump is not 25 rows";
  for (int row = 1; row <= 25; ++row) {
    if (screen.text[row - 1].size() != 80 || screen.attribute[row - 1].size() != 80) {
      return "row " + std::to_string(row) + " is not 80 cells";
    }
  }
  if (!Inside(screen.cursor, "cursor %d %d %15s")) return "the text cursor is off the screen";
  if (!Inside(screen.mouse, "mouse %d %d")) return "the mouse is off the screen";
  for (int column = 1; column <= 80; ++column) {
    if (!SameCell(start, screen, column, 1)) return "the title line moved: the screen scrolled";
  }
  return DialogOn(screen) == Dialog::kNone ? MainScreenRule(start, screen) : std::string();
}

std::string OverwrittenBy(const Dump& screen, const std::vector<platform::KeyPair>& keys) {
  if (keys.empty() || keys[0].ascii != kEnter) return {};
  if (screen.Row(10).find("The File allready EXIST !") == std::string::npos) return {};
  std::string chosen;
  // Inside the window: the frames beside it have the chosen label's colours too.
  for (int column = 21; column <= 59; ++column) {
    if (screen.Attr(column, 12) == kChosenLabel) chosen += screen.Char(column, 12);
  }
  return chosen == " Overwrite " ? Upper(FieldName(screen)) + ".SCR" : std::string();
}

std::vector<std::string> DeletedBy(const Dump& screen, const std::vector<platform::KeyPair>& keys) {
  std::vector<std::string> deleted;
  if (DialogOn(screen) != Dialog::kLoad) return deleted;
  std::vector<std::string> list;
  size_t selection = 0;
  for (int row = 5; row <= 22 && Cells(screen, 5, row, 4) == " -  "; ++row) {
    std::string name = Cells(screen, 9, row, 13);
    name.erase(name.find_last_not_of(' ') + 1);
    list.push_back(Upper(name) + ".SCR");
    if (screen.Attr(5, row) == kChosenEntry) selection = list.size() - 1;
  }
  bool asking = Cells(screen, 5, 3, 16) == " Are you sure ? ";
  for (platform::KeyPair key : keys) {
    if (list.empty()) break;
    if (asking) {
      if (key.ascii == 'y' || key.ascii == 'Y' || key.ascii == 'a' || key.ascii == 'A') {
        deleted.push_back(list[selection]);
        list.erase(list.begin() + static_cast<long>(selection));
      }
      asking = false;
      selection = 0;
    } else if (key.ascii == ' ') {
      selection = (selection + 1) % list.size();
    } else if (key.ascii == 'd' || key.ascii == 'D') {
      asking = true;
    } else if (key.ascii == kEnter || key.ascii == kEsc || key.ascii == 0) {
      break;  // the list closes, or an extended key moves it: the event's last key
    }
  }
  return deleted;
}

Folder ReadFolder(const std::string& path) {
  Folder folder;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    if (!entry.is_regular_file()) continue;
    folder[Upper(entry.path().filename().string())] = test_support::ReadFile(entry.path().string());
  }
  return folder;
}

std::string FolderDamage(const Folder& before, const std::string& path,
                         const std::set<std::string>& overwritten,
                         const std::set<std::string>& deleted) {
  std::set<char> loadable = {0, 1};
  for (const auto& [name, bytes] : before) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".SCR") == 0) {
      loadable.insert(bytes.begin(), bytes.end());
    }
  }
  std::ostringstream damage;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    std::string name = entry.path().filename().string();
    if (name[0] == '.') damage << name << " was left beside the fonts; ";
  }
  Folder after = ReadFolder(path);
  for (const auto& [name, bytes] : before) {
    auto now = after.find(name);
    bool may_change = overwritten.count(name) != 0 || deleted.count(name) != 0;
    if (now == after.end() && deleted.count(name) == 0) damage << name << " was lost; ";
    if (now != after.end() && now->second != bytes && !may_change) {
      damage << name << " changed (" << bytes.size() << " to " << now->second.size() << " bytes); ";
    }
  }
  for (const auto& [name, bytes] : after) {
    auto old = before.find(name);
    if (old != before.end() && old->second == bytes) continue;
    // The backup an overwrite makes may hold the font it replaced as the walk found it.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".BAK") == 0) {
      std::string font = name.substr(0, name.size() - 4) + ".SCR";
      auto replaced = before.find(font);
      if (overwritten.count(font) != 0 && replaced != before.end() && replaced->second == bytes) {
        continue;
      }
    }
    if (bytes.size() != kFontFileBytes) {
      damage << name << " was written with " << bytes.size() << " bytes; ";
      continue;
    }
    for (char byte : bytes) {
      if (loadable.count(byte) == 0) {
        damage << name << " holds the cell value " << static_cast<int>(static_cast<uint8_t>(byte))
               << "; ";
        break;
      }
    }
  }
  return damage.str();
}

}  // namespace soak
