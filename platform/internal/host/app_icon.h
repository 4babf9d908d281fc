#pragma once
// Glyphcraft's icon: the letter G of the built-in VGA font drawn dot by dot as on the editor's
// enlarged grid. The build writes it as the desktop's icon; the window shows it as its own.
#include <cstdint>
#include <vector>

#include "platform/internal/host/host_helpers.h"

namespace platform {

// The icon `size` pixels square (16 to 512), 0x00RRGGBB by rows; empty when the built-in font's
// G is blank.
std::vector<uint32_t> DrawAppIcon(int size);

}  // namespace platform
