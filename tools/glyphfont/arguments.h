#pragma once
// The command line: words and options of a subcommand, and what the tool reads from names.
#include <map>
#include <string>
#include <vector>

#include "tools/glyphfont/font_model.h"

namespace glyphfont {

struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;  // a flag holds ""
  bool help = false;
  bool Has(const std::string& name) const { return options.count(name) != 0; }
};

// The words after the subcommand. `valued` options take the next word or the part after '=';
// `flags` take none; "--" ends the options. UsageError for anything else.
Arguments Parse(int argc, char** argv, const std::vector<std::string>& valued,
                const std::vector<std::string>& flags);

// UsageError naming `what` unless there are `low` to `high` positional words.
void ExpectPositional(const Arguments& arguments, size_t low, size_t high, const char* what);

std::string Lower(std::string text);

// In lower case, without the dot; "" when the last part of the path has none.
std::string Extension(const std::string& path);

// The file's name without its folder and extension: the font's name, as Glyphcraft names it.
std::string FontName(const std::string& path);

// The shape that export's --name NAME, --width 8|9 and --full ask for: the name of
// `font_path` (FontName) without --name, 8 dots without --width, the font file's characters
// without --full. UsageError for an empty name or a width other than 8 or 9.
ExportForm ExportFormOf(const Arguments& arguments, const std::string& font_path);

// UsageError naming `what` when `text` is not UTF-8.
std::u32string DecodeArgument(const std::string& text, const char* what);

}  // namespace glyphfont
