#pragma once
// The formats' code run in-process, as glyphfont's commands run it, for the tests of what a
// reader or writer makes of bytes; the program itself is run as a process for what only a
// process shows (exit codes, files left as they were, standard error).
#include <string>
#include <vector>

#include "tests/support/glyphfont_support.h"
#include "tools/glyphfont/formats.h"

namespace glyphfont_test {

// `content` imported as a file named `name` is: its design, the warnings, the line that counts
// what was left out (LeftOutLine's, "" for nothing); or the message that refuses it.
struct Imported {
  std::string refusal;
  glyphfont::Warnings warnings;
  std::string left_out;
  glyphfont::Design design{};
};
Imported ImportOf(const std::string& name, const std::string& content,
                  const glyphfont::RowCrop& crop = {});

// Each case imported in-process: refused with a message that names the file and holds the
// case's.
void ExpectReadRefused(const std::vector<BadInput>& cases);

}  // namespace glyphfont_test
