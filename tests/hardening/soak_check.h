#pragma once
// What a random walk over the editor must never break, read off the screen dumps taken after
// every event and off the folder of font files when the walk is over.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/internal/devices/keyboard.h"
#include "tests/support/test_support.h"

namespace soak {

enum class Dialog { kNone, kSave, kLoad, kQuit, kError };
Dialog DialogOn(const test_support::Dump& screen);

// The rules between commands, against the main screen as it was at the start:
// - the dump is 80 x 25 with the text cursor and the mouse inside it, and the title line is
//   where it was (nothing scrolled);
// - with no dialog open, everything but the grid, the table cursor, the status line, the font
//   name and the buttons is as it was; exactly one table cell is highlighted and it is the
//   current character of the status line; at most one of Draw and Erase is drawn pressed;
//   exactly one grid cell shows the grid cursor, at the coordinates of the status line, and
//   every other cell is plainly set or clear.
// Returns what is broken, or nothing.
std::string BrokenRule(const test_support::Dump& start, const test_support::Dump& screen);

// The file that an event's keys overwrite from the save dialog on `screen`: Enter while the
// overwrite bar has Overwrite chosen. Upper case; empty for none.
std::string OverwrittenBy(const test_support::Dump& screen,
                          const std::vector<platform::KeyPair>& keys);

// The files that an event's keys delete from the load dialog on `screen`: the Space bar moves
// the selection on, D asks, and Y or A as the next key deletes the selected file; after each
// answer the list is built again without it, the selection on the first entry. Upper case.
std::vector<std::string> DeletedBy(const test_support::Dump& screen,
                                   const std::vector<platform::KeyPair>& keys);

// The regular files of a folder: the upper-case name, and the file's bytes.
using Folder = std::map<std::string, std::string>;
Folder ReadFolder(const std::string& path);

// What the walk did to the folder that it may not have done: a file lost or changed other than
// by a confirmed delete or overwrite, a file the editor wrote that is not a whole font or holds
// cell values other than 0, 1 and those of the fonts it could have loaded (an overwrite's
// NAME.BAK may instead hold NAME.SCR as it was before the walk), and anything left beside the
// fonts (a hidden replacement). Returns what is wrong, or nothing.
std::string FolderDamage(const Folder& before, const std::string& path,
                         const std::set<std::string>& overwritten,
                         const std::set<std::string>& deleted);

}  // namespace soak
