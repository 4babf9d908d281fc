// Telling a font of another format from a font file, which RAMGLYPH and glyphfont do before
// they take a file's bytes for glyph rows: a font file, and a Unifont .hex of every code point
// of the first plane (2.4 MB), the largest text either is likely to meet.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "fontcore/font_file.h"
#include "fontcore/other_formats.h"

namespace {

void BM_FontFileIsNoOtherFormat(benchmark::State& state) {
  std::mt19937 random(1);
  std::vector<uint8_t> bytes(size_t{FONT_COUNT} * RECORD_SIZE);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random() & 1);
  for (auto _ : state) benchmark::DoNotOptimize(OtherFontFormat(bytes));
}
BENCHMARK(BM_FontFileIsNoOtherFormat);

void BM_WholeHexIsTold(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  char line[48];
  for (int code = 0; code < 0x10000; ++code) {
    const int length = std::snprintf(line, sizeof line, "%04X:%032X\n", code, code);
    bytes.insert(bytes.end(), line, line + length);
  }
  for (auto _ : state) benchmark::DoNotOptimize(OtherFontFormat(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WholeHexIsTold)->Unit(benchmark::kMillisecond);

}  // namespace
