#pragma once
// The VGA's colours and its line-graphics rule: the monitor draws by them, and so do the tools'
// pictures of a font, which need no machine.
#include <cstdint>

#include "platform/internal/host/host_helpers.h"

namespace platform {

// The 16 colours of the default palette, 0x00RRGGBB.
inline constexpr uint32_t kVgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Mode 3 enables line graphics: in the 9-dot cell the 9th dot of C0h-DFh repeats the 8th so that
// box-drawing characters join; every other code leaves it in the background colour.
constexpr bool ExtendsNinthDot(uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

}  // namespace platform
