#pragma once
// The test design exported by build/glyphfont into a temporary folder, and the other programs that
// the tests run on the result.
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/glyphfont_support.h"
#include "tests/window/harness/x_session.h"

namespace exports_test {

// The font file's name gives the exported fonts their family.
inline constexpr char kFamily[] = "Glyphtest";

struct Export {
  const char* format;  // the exported file's extension
  int cell_width = 8;
  bool full = false;   // BDF: all 256 codes
};

// The format and its options as a word for test names: "bdf_9dot_full".
std::string ExportName(const Export& font);
// How a test's parameter shows in its name and messages.
void PrintTo(const Export& font, std::ostream* out);

// The path of the test design exported as `font` in `dir`; empty, with a test failure, when the
// export failed.
std::string ExportFont(const glyphfont_test::TempDir& dir, const Export& font);

// The program found on PATH run to its end in `dir`, with `settings` added to its environment.
test_support::ProcessResult RunProgram(const glyphfont_test::TempDir& dir,
                                       const std::string& program,
                                       const std::vector<std::string>& args,
                                       const window_test::Settings& settings = {});
// Its exit code and output, for a failure message.
std::string Describe(const test_support::ProcessResult& result);

// A fontconfig of the test's own that knows only the font at `font_path`, its cache made: the
// settings that make a program use it.
window_test::Settings PrivateFontconfig(const glyphfont_test::TempDir& dir,
                                        const std::string& font_path);

}  // namespace exports_test
