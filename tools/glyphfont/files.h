#pragma once
// The tool's files: inputs read whole and within bounds, outputs written so that a failure
// leaves no half file and an input is never overwritten.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace glyphfont {

// Far more than any font: a BDF of every 8 x 16 glyph of Unicode's first plane is a few MiB.
inline constexpr size_t kMaxInputBytes = size_t{64} << 20;

// The bytes of a regular file, unpacked when it is gzip-compressed (as the console fonts ship).
// Failure when it is missing, not a regular file (a FIFO would block), larger than
// kMaxInputBytes, or gzip data that Unpack refuses. The memory it takes is the file's size.
std::vector<uint8_t> ReadInput(const std::string& path);

// `bytes` as they are, or unpacked when they begin as gzip data: every member, one after the
// other, as gzip(1) unpacks concatenated files. Failure naming `path` when a member is broken
// or cut short, when bytes that are no gzip member follow the last one, or when the whole
// unpacks to more than kMaxInputBytes.
std::vector<uint8_t> Unpack(const std::vector<uint8_t>& bytes, const std::string& path);

// At most the first `count` bytes of a regular file, as they are.
std::vector<uint8_t> ReadStart(const std::string& path, size_t count);

// Fills a file whose name it is given; false with `error` set when it cannot.
using FileWriter = std::function<bool(const std::string& path, std::string& error)>;

// Writes `path` through a temporary file beside it that replaces it only once complete; standard
// output, a device or a FIFO is written directly. UsageError when `path` names one of `inputs`;
// Failure when it cannot be written, also when it is a file the user may not write.
void WriteOutput(const std::string& path, const std::vector<std::string>& inputs,
                 const FileWriter& write);
void WriteOutput(const std::string& path, const std::vector<std::string>& inputs,
                 const std::string& bytes);

}  // namespace glyphfont
