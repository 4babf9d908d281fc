#pragma once
// glyphfont install and uninstall: the fonts in the user's font folder where fontconfig finds
// them, the rule that lets the bitmap one through Debian's rejection of bitmap fonts, and the
// lines that use them in each program.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/glyphfont/font_model.h"

namespace glyphfont {

// UsageError unless `family` is a name the installed files and the rule can carry as they are:
// ASCII letters, digits, spaces, hyphens and underscores, a letter or digit first, no space last,
// at most kMaxInstalledName characters.
void ExpectInstallableName(const std::string& family);
inline constexpr size_t kMaxInstalledName = 48;

// Writes the font as a TTF of the family form.name (one that ExpectInstallableName takes) and an
// OTB of its own family (the name and " Bitmap") into the user's font folder, none over one of
// the `inputs`, and the OTB's rule into fontconfig's; runs fc-cache on the folder, checks with
// fc-match that each family gives its file, and prints what it did and the line to use in each
// program. Failure, before anything is written, when another font has
// either family or fontconfig is missing; after, when fontconfig gives another font.
void InstallFonts(const ConsoleFont& font, const ExportForm& form, int64_t modified,
                  const std::vector<std::string>& inputs);

// Takes away the files InstallFonts wrote for `family` and runs fc-cache again. Failure when none
// is there.
void UninstallFonts(const std::string& family);

}  // namespace glyphfont
