#pragma once
// gzip data unpacked through zlib: the console fonts ship so, and a font file must not be taken
// for one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/internal/host/host_helpers.h"

namespace platform {

bool IsGzip(const uint8_t* bytes, size_t size);

struct Gunzipped {
  enum class Outcome {
    kDone,
    kNotGzip,        // it does not begin as gzip data
    kBroken,         // member `member` is broken or cut short
    kTrailingBytes,  // `trailing` bytes that are no gzip member follow the last one
    kTooLarge,       // it unpacks to more than the limit
  };
  Outcome outcome = Outcome::kDone;
  int member = 0;  // counted from 1
  size_t trailing = 0;
};

// Every member, one after the other, as gzip(1) unpacks concatenated files, into `bytes`; at
// most `limit` bytes of them. The memory it takes is what it unpacks, a little more.
Gunzipped Gunzip(const uint8_t* packed, size_t size, size_t limit, std::vector<uint8_t>& bytes);

}  // namespace platform
