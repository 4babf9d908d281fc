#pragma once
// The adapter's ROM font: 256 characters of 16 row bytes, code page 437, bit 7 the leftmost dot.
#include <array>
#include <cstdint>

#include "platform/internal/host/host_helpers.h"

namespace platform {
inline constexpr int kBuiltinFontBytes = 256 * 16;
extern const std::array<uint8_t, kBuiltinFontBytes> kBuiltinFont;
}  // namespace platform
