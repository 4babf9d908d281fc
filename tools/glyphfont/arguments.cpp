#include "tools/glyphfont/arguments.h"

#include <algorithm>
#include <cctype>

#include "platform/internal/host/cp437.h"
#include "tools/glyphfont/font_model.h"

namespace glyphfont {

Arguments Parse(int argc, char** argv, const std::vector<std::string>& valued,
                const std::vector<std::string>& flags) {
  Arguments arguments;
  bool options_end = false;
  for (int i = 2; i < argc; ++i) {
    std::string argument = argv[i];
    if (options_end || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
      arguments.positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_end = true;
      continue;
    }
    if (argument == "--help") {
      arguments.help = true;
      continue;
    }
    size_t equals = argument.find('=');
    std::string name = argument.substr(2, equals == std::string::npos ? equals : equals - 2);
    bool takes_value = std::find(valued.begin(), valued.end(), name) != valued.end();
    bool is_flag = std::find(flags.begin(), flags.end(), name) != flags.end();
    if (!takes_value && !is_flag) throw UsageError("unknown option --" + name);
    if (is_flag && equals != std::string::npos) throw UsageError("--" + name + " takes no value");
    std::string value;
    if (takes_value && equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (takes_value) {
      if (i + 1 >= argc) throw UsageError("--" + name + " needs a value");
      value = argv[++i];
    }
    arguments.options[name] = value;
  }
  return arguments;
}

void ExpectPositional(const Arguments& arguments, size_t low, size_t high, const char* what) {
  if (arguments.positional.size() < low || arguments.positional.size() > high) {
    throw UsageError(std::string("expected ") + what);
  }
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Extension(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return Lower(path.substr(dot + 1));
}

std::string FontName(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

ExportForm ExportFormOf(const Arguments& arguments, const std::string& font_path) {
  ExportForm form;
  form.name = arguments.Has("name") ? arguments.options.at("name") : FontName(font_path);
  if (arguments.Has("name") && form.name.empty()) {
    throw UsageError("--name takes a name that is not empty");
  }
  if (arguments.Has("width")) {
    const std::string& width = arguments.options.at("width");
    if (width != "8" && width != "9") {
      throw UsageError("--width takes 8 or 9 (the 9-dot cell of the VGA's text mode), not '" +
                       width + "'");
    }
    form.width = width == "9" ? kNineDotWidth : kNarrowWidth;
  }
  form.full = arguments.Has("full");
  return form;
}

std::u32string DecodeArgument(const std::string& text, const char* what) {
  std::u32string decoded;
  for (size_t at = 0; at < text.size();) {
    long character = platform::DecodeUtf8(text, at);
    if (character < 0) throw UsageError(std::string(what) + " is not UTF-8 text");
    decoded += static_cast<char32_t>(character);
  }
  return decoded;
}

}  // namespace glyphfont
