#pragma once
// Numbers of several bytes in font files: PSF and PCF are little-endian (PCF's tables either),
// PNG and OpenType big-endian.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The `width`-byte number at `at`, which the caller has checked lies within `bytes`.
inline uint32_t LittleEndian(const std::vector<uint8_t>& bytes, size_t at, int width = 4) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<size_t>(i)];
  return value;
}

inline uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t at, int width = 4) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | bytes[at + static_cast<size_t>(i)];
  return value;
}

inline void AppendLittleEndian(std::string& bytes, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes += static_cast<char>(value >> (8 * i));
}
