#pragma once
// vgactl show: a window that shows the adapter live, with whatever other programs put into it,
// until it is closed. It takes no input and owns nothing of the adapter.
#include "platform/internal/devices/adapter.h"

namespace platform {

// Returns when the window is closed; a FrontError when no window opens.
void ShowAdapterWindow(const Adapter& adapter);

}  // namespace platform
