#pragma once
// The save dialog, and the progress figure that saving and loading show on the status line.
#include <cstdint>
#include <string>

// Asks for a name (starting from FontName), warns when its font file exists, and writes the
// 94 glyphs, the current character's edits included, to NAME.SCR in the current directory.
// The file on disk is replaced only once the new one is complete; a failure is told and
// changes nothing. On success the name becomes FontName.
void SaveFont();

// Drops the blanks at the start of `text`.
void StripLeadingBlanks(std::string& text);
// Keeps only the digits and the characters 64 to 122 ("@", "A" to "Z", "[", "\", "]", "^",
// "_", "`", "a" to "z").
void FilterNameChars(std::string& text);

// The per cent done after record `record` of 94, at column 6 of row 25, for even records only.
void ShowProgress(int record);
// The four cells of the progress figure blank again.
void ClearProgress();
