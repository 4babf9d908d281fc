#pragma once
// The load dialog: a list of the font files in the current directory, from which one is
// loaded into all 94 slots or deleted.
#include <cstdint>
#include <string>

// The answers of PickFontFile that are no file name: none of them ends in ".SCR".
inline constexpr char kEscapeMarker[] = "!!!escape!!!";
inline constexpr char kDeleteMarker[] = "!!!delete!!!";
inline constexpr char kNoFilesMarker[] = "!!!0files!!!";

// Lists the font files, lets the user pick one and reads it into the font table. The file is
// read whole first: a file that cannot be read is told and changes nothing.
void LoadFont();

// The list window: a name from FoundNames or one of the markers.
std::string PickFontFile();

// Asks " Are you sure ? " and on Y (or A) deletes FoundNames[index]; a failure sounds the
// warning tones.
void ConfirmDelete(uint8_t index);
