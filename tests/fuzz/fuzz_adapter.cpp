// An adapter file of any bytes, as another program or a damaged disk may leave it: mapped (or
// made afresh when malformed), then dumped and drawn as the tools and the window do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/internal/devices/adapter.h"
#include "platform/internal/devices/screen_dump.h"
#include "platform/internal/devices/vga_renderer.h"
#include "tests/support/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test_support::TempDir folder;
  static std::vector<uint32_t> pixels(platform::kPictureWidth * platform::kPictureHeight);
  const std::string path = folder.File("adapter");
  test_support::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
  try {
    platform::Adapter adapter(path, platform::Adapter::Access::kShared);
    (void)platform::ScreenDump(adapter, 1, 1);
    (void)platform::FontDump(adapter);
    const platform::ScreenView view = platform::ViewOf(adapter, nullptr);
    platform::RenderScreen(view, true, pixels.data());
  } catch (const platform::AdapterError&) {
  }
  return 0;
}
