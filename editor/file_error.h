#pragma once
// A font file that could not be saved or loaded, told to the user instead of ending the editor.
#include <string_view>

// The high tone and a small window over the screen, "Cannot ACTION FILE: REASON", until a key
// is pressed (both codes of an extended key are taken). The caller puts the screen back.
void ShowFileError(std::string_view action, std::string_view file_name, int error);
