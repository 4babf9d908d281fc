// DOS names and search patterns on any bytes, looked up in a folder of a few files and a
// subfolder: found, not found or refused with a DOS error, never outside what was asked.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/internal/dos.h"
#include "platform/internal/dos_names.h"
#include "tests/support/test_support.h"

namespace {

// The folder every name is resolved in, made once for the run.
void EnterFolderOfFonts() {
  static test_support::TempDir folder;
  static bool entered = false;
  if (entered) return;
  for (const char* name : {"ITALIC.SCR", "bold.scr", "Mixed.Scr", "long name.scr", "a[b.SCR"}) {
    test_support::WriteFile(folder.File(name), std::string(128, '\1'));
  }
  std::string sub = folder.File("Fonts");
  if (mkdir(sub.c_str(), 0700) != 0 || chdir(folder.path().c_str()) != 0) std::abort();
  test_support::WriteFile(sub + "/THIN.SCR", "");
  entered = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFolderOfFonts();
  std::string_view name(reinterpret_cast<const char*>(data), size);
  (void)platform::dos_names::UpperText(name);
  (void)platform::FitsShortName(name);
  (void)platform::dos_names::Resolve(name);
  platform::Dos dos;
  uint8_t attribute = 0;
  (void)dos.GetAttributes(name, attribute);
  platform::DosFile file;
  if (dos.Open(name, platform::OpenMode::kRead, file) == 0) dos.Close(file);
  platform::SearchRec rec;
  for (int found = dos.FindFirst(name, 0x10, rec); found == 0; found = dos.FindNext(rec)) {
  }
  return 0;
}
