#pragma once
// What SDL's disk audio driver wrote to its file: 16-bit mono samples at 48 kHz, read back as the
// stretches in which the speaker sounded.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/window/harness/x_session.h"

namespace window_test {

struct Sounding {
  double hz = 0;        // the square wave's, from its level changes (two a period)
  int64_t start = 0;    // the first sample
  int64_t samples = 0;  // how many, all of them non-silent
  double ms() const { return samples / 48.0; }
};

inline std::vector<Sounding> Soundings(const std::string& path) {
  std::string data = ReadText(path);
  std::vector<int16_t> samples(data.size() / 2);
  std::memcpy(samples.data(), data.data(), samples.size() * 2);
  std::vector<Sounding> found;
  size_t at = 0;
  while (at < samples.size()) {
    while (at < samples.size() && samples[at] == 0) ++at;
    size_t start = at, changes = 0;
    while (at < samples.size() && samples[at] != 0) {
      if (at > start && (samples[at] > 0) != (samples[at - 1] > 0)) ++changes;
      ++at;
    }
    if (at > start) {
      const int64_t count = static_cast<int64_t>(at - start);
      found.push_back({changes / 2.0 / (count / 48000.0), static_cast<int64_t>(start), count});
    }
  }
  return found;
}

}  // namespace window_test
