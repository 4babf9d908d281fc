// vgactl show's window, a program of its own: only it loads SDL and the libraries behind it, so
// vgactl's other commands start as fast as a plain tool. vgactl runs it with the adapter checked.
#include <cstdio>

#include "platform/fronts/adapter_window.h"
#include "platform/internal/devices/adapter.h"
#include "platform/internal/front/front_error.h"

int main() {
  try {
    platform::Adapter adapter(platform::Adapter::DefaultPath(), platform::Adapter::Access::kShared);
    platform::ShowAdapterWindow(adapter);
    return 0;
  } catch (const platform::AdapterError& error) {
    std::fprintf(stderr, "vgactl: %s\n", error.message.c_str());
    return 1;
  } catch (const platform::FrontError& error) {
    std::fprintf(stderr, "vgactl: %s\n", error.message.c_str());
    return error.exit_code;
  }
}
