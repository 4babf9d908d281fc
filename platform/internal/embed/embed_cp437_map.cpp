// Build step: turns the console's screen font map for code page 437 (console-data's cp437.sfm.gz:
// lines of "0xNN U+XXXX U+YYYY ...", # comments) into a C++ list of code and character pairs.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Far more than any screen font map.
constexpr size_t kMaxMapBytes = 1 << 20;

bool ParseNumber(const std::string& word, const char* prefix, unsigned long limit,
                 unsigned long& value) {
  const std::string lead(prefix);
  if (word.size() <= lead.size() || word.compare(0, lead.size(), lead) != 0) return false;
  const std::string digits = word.substr(lead.size());
  if (digits.size() > 6 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    return false;
  }
  value = std::strtoul(digits.c_str(), nullptr, 16);
  return value <= limit;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: embed_cp437_map CP437.sfm.gz OUT.cpp\n");
    return 2;
  }
  gzFile in = gzopen(argv[1], "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "embed_cp437_map: cannot open %s\n", argv[1]);
    return 1;
  }
  std::string text(kMaxMapBytes + 1, '\0');
  const int got = gzread(in, text.data(), static_cast<unsigned>(text.size()));
  gzclose(in);
  if (got < 0 || static_cast<size_t>(got) > kMaxMapBytes) {
    std::fprintf(stderr, "embed_cp437_map: cannot read %s\n", argv[1]);
    return 1;
  }
  text.resize(static_cast<size_t>(got));

  std::string pairs;
  int count = 0;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string word;
    if (!(words >> word)) continue;
    unsigned long code = 0;
    bool valid = ParseNumber(word, "0x", 0xFF, code);
    while (valid && words >> word) {
      unsigned long character = 0;
      valid = ParseNumber(word, "U+", 0x10FFFF, character);
      if (!valid) break;
      char pair[48];
      std::snprintf(pair, sizeof pair, "    {0x%02lX, 0x%04lX},\n", code, character);
      pairs += pair;
      ++count;
    }
    if (!valid) {
      std::fprintf(stderr, "embed_cp437_map: %s:%d: not a line of \"0xNN U+XXXX ...\": %s\n",
                   argv[1], number, line.c_str());
      return 1;
    }
  }
  if (count == 0) {
    std::fprintf(stderr, "embed_cp437_map: %s maps no code\n", argv[1]);
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::fprintf(stderr, "embed_cp437_map: cannot write %s\n", argv[2]);
    return 1;
  }
  std::fprintf(out, "#include \"platform/internal/host/cp437.h\"\n\nnamespace platform {\n");
  std::fprintf(out, "namespace {\nconstexpr ScreenMapEntry kEntries[%d] = {\n%s};\n}  // namespace\n",
               count, pairs.c_str());
  std::fprintf(out, "const std::span<const ScreenMapEntry> kCp437ScreenMap = kEntries;\n");
  std::fprintf(out, "}  // namespace platform\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
