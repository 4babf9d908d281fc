#pragma once
// The save dialog.
#include <cstdint>
#include <string>

// Asks for a name (starting from FontName), warns when its font file exists, and writes the
// 94 glyphs, the current character's edits included, to NAME.SCR in the current directory.
// The file on disk is replaced only once the new one is complete, and the font it held is kept
// as NAME.BAK; a failure is told and changes nothing. On success the name becomes FontName.
void SaveFont();

// Drops the blanks at the start of `text`.
void StripLeadingBlanks(std::string& text);
// Keeps only the digits and the characters 64 to 122 ("@", "A" to "Z", "[", "\", "]", "^",
// "_", "`", "a" to "z").
void FilterNameChars(std::string& text);
