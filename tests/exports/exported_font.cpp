#include "tests/exports/exported_font.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/exports/drawn_text.h"

namespace exports_test {

using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::WriteFile;

std::string ExportName(const Export& font) {
  return std::string(font.format) + (font.cell_width == 9 ? "_9dot" : "") +
         (font.full ? "_full" : "");
}

void PrintTo(const Export& font, std::ostream* out) { *out << ExportName(font); }

std::string ExportFont(const glyphfont_test::TempDir& dir, const Export& font) {
  const std::string design = dir.File(std::string(kFamily) + ".SCR");
  if (!test_support::FileExists(design)) WriteFile(design, glyphfont_test::FontFile(TestDesign()));
  const std::string out = dir.File("glyphtest." + std::string(font.format));
  std::vector<std::string> args = {"export", design, out};
  if (font.cell_width == 9) args.insert(args.end(), {"--width", "9"});
  if (font.full) args.push_back("--full");
  const ProcessResult result = glyphfont_test::Glyphfont(dir, args);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  return result.exit_code == 0 ? out : "";
}

ProcessResult RunProgram(const glyphfont_test::TempDir& dir, const std::string& program,
                         const std::vector<std::string>& args,
                         const window_test::Settings& settings) {
  test_support::Run run;
  run.program = glyphfont_test::FindProgram(program);
  run.args = args;
  run.cwd = dir.path();
  run.adapter = dir.File("adapter");
  run.env = settings;
  return test_support::RunProcess(run);
}

std::string Describe(const ProcessResult& result) {
  return "exit code " + std::to_string(result.exit_code) + "\n" + result.out + result.err;
}

window_test::Settings PrivateFontconfig(const glyphfont_test::TempDir& dir,
                                        const std::string& font_path) {
  const std::string folder = dir.File("fonts");
  mkdir(folder.c_str(), 0700);
  WriteFile(folder + "/" + font_path.substr(font_path.rfind('/') + 1), ReadFile(font_path));
  WriteFile(dir.File("fonts.conf"),
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
            "<fontconfig>\n  <dir>" + folder + "</dir>\n  <cachedir>" + dir.File("fontcache") +
                "</cachedir>\n</fontconfig>\n");
  const window_test::Settings settings = {{"FONTCONFIG_FILE", dir.File("fonts.conf")},
                                          {"HOME", dir.path()},
                                          {"XDG_CACHE_HOME", dir.File("cache")}};
  const ProcessResult cache = RunProgram(dir, "fc-cache", {"-f", folder}, settings);
  EXPECT_EQ(cache.exit_code, 0) << Describe(cache);
  return settings;
}

}  // namespace exports_test
