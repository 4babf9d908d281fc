/*
 * Carries a file's bytes through unpacking, format choice, reading and cropping to a design, and
 * turns a Failure thrown on the way into text, so that tests can compare plain values.
 */
#include "tests/tools/glyphfont_in_process.h"

#include <gtest/gtest.h>

#include "tools/glyphfont/files.h"

namespace glyphfont_test {

Imported ImportOf(const std::string& name, const std::string& content,
                  const glyphfont::RowCrop& crop) {
  Imported imported;
  try {
    const std::vector<uint8_t> bytes =
        glyphfont::Unpack(std::vector<uint8_t>(content.begin(), content.end()), name);
    glyphfont::LeftOut left_out;
    imported.design = glyphfont::DesignOf(glyphfont::ImportFormatOf(bytes, name, "").read(bytes, name),
                                          crop, name, imported.warnings, left_out);
    imported.left_out = glyphfont::LeftOutLine(left_out);
  } catch (const glyphfont::Failure& failure) {
    // A throw leaves the design at its default value, so the refusal is what tells the two
    // outcomes apart.
    imported.refusal = failure.what();
  }
  return imported;
}

void ExpectReadRefused(const std::vector<BadInput>& cases) {
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.what);
    const Imported imported = ImportOf(c.name, c.content);
    // An accepted input leaves the refusal empty, so it fails here as well.
    EXPECT_NE(imported.refusal.find(c.name), std::string::npos) << imported.refusal;
    EXPECT_NE(imported.refusal.find(c.message), std::string::npos) << imported.refusal;
  }
}

}  // namespace glyphfont_test
