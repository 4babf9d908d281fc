#pragma once

namespace platform {

// Before SDL first opens its X connection: the X error that SDL's own wake-up message can give
// while a window closes is let pass, every other goes to the handler there was.
void LetLateWakeupsPass();

}  // namespace platform
