#include "platform/internal/host/gzip.h"

#include <zlib.h>

#include <algorithm>

namespace platform {

bool IsGzip(const uint8_t* bytes, size_t size) {
  return size >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

Gunzipped Gunzip(const uint8_t* packed, size_t size, size_t limit, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (!IsGzip(packed, size)) return {Gunzipped::Outcome::kNotGzip};
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return {Gunzipped::Outcome::kBroken, 1};
  Gunzipped result;
  size_t used = 0;  // bytes of `packed` that inflate has taken
  while (result.outcome == Gunzipped::Outcome::kDone) {
    ++result.member;
    int status = Z_OK;
    // One byte more than allowed tells a too large content from one that just fits.
    while (status == Z_OK && bytes.size() <= limit) {
      const size_t step = std::min<size_t>(size - used, UINT32_MAX);
      stream.next_in = const_cast<Bytef*>(packed + used);
      stream.avail_in = static_cast<uInt>(step);
      const size_t done = bytes.size();
      // Reserved to the size asked, not to the double a vector grows to.
      const size_t grown = std::min(done + std::max(done, size_t{64} << 10), limit + 1);
      bytes.reserve(grown);
      bytes.resize(grown);
      stream.next_out = bytes.data() + done;
      stream.avail_out = static_cast<uInt>(bytes.size() - done);
      status = inflate(&stream, Z_NO_FLUSH);
      used += step - stream.avail_in;
      bytes.resize(bytes.size() - stream.avail_out);
      if (status == Z_BUF_ERROR && used == size) break;  // the data ended early
      if (status == Z_BUF_ERROR) status = Z_OK;
    }
    if (bytes.size() > limit) {
      result.outcome = Gunzipped::Outcome::kTooLarge;
    } else if (status != Z_STREAM_END) {
      result.outcome = Gunzipped::Outcome::kBroken;
    } else if (used == size) {
      break;
    } else if (!IsGzip(packed + used, size - used)) {
      result.outcome = Gunzipped::Outcome::kTrailingBytes;
      result.trailing = size - used;
    } else if (inflateReset(&stream) != Z_OK) {
      result.outcome = Gunzipped::Outcome::kBroken;
    }
  }
  inflateEnd(&stream);
  if (result.outcome != Gunzipped::Outcome::kDone) bytes.clear();
  return result;
}

}  // namespace platform
