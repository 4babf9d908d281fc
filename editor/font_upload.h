#pragma once
// The two commands on the adapter's whole character set.

// Stores EditGrid in its slot and loads all 94 glyphs as codes 33 to 126, one BIOS call each.
void ApplyFont();

// Mode 3 brings the built-in font back for every code; the main screen is painted again from
// the state, which stays as it was.
void ResetFont();
