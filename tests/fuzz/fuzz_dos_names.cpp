// DOS names and search patterns on any bytes, looked up in a folder of a few files, long names
// among them, and two subfolders: found, not found or refused with a DOS error, never outside
// what was asked. The same bytes, cut at each '/', are a folder's host names, whose DOS names
// must fit 8.3, come sorted, and be the same in any order of the host names, each alias unlike
// every other DOS name.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/internal/dos/dos.h"
#include "platform/internal/dos/dos_names.h"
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
  std::string long_sub = folder.File("Long Folder Name");
  if (mkdir(sub.c_str(), 0700) != 0 || mkdir(long_sub.c_str(), 0700) != 0 ||
      chdir(folder.path().c_str()) != 0) {
    std::abort();
  }
  test_support::WriteFile(sub + "/THIN.SCR", "");
  test_support::WriteFile(long_sub + "/verylongname.scr", "");
  entered = true;
}

void CheckDosNamesOf(std::string_view bytes) {
  std::vector<std::string> host_names;
  std::set<std::string> short_names;
  for (size_t start = 0; start <= bytes.size();) {
    size_t end = std::min(bytes.find('/', start), bytes.size());
    host_names.emplace_back(bytes.substr(start, end - start));
    if (platform::FitsShortName(host_names.back())) {
      short_names.insert(platform::dos_names::UpperText(host_names.back()));
    }
    start = end + 1;
  }
  std::vector<platform::dos_names::DosEntry> entries = platform::dos_names::DosEntriesOf(host_names);
  std::set<std::string> aliases;
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& entry = entries[i];
    if (!platform::FitsShortName(entry.dos_name)) std::abort();
    if (i > 0 && entry.dos_name < entries[i - 1].dos_name) std::abort();
    if (!platform::FitsShortName(entry.host_name) &&
        (short_names.count(entry.dos_name) != 0 || !aliases.insert(entry.dos_name).second)) {
      std::abort();
    }
  }
  std::reverse(host_names.begin(), host_names.end());
  std::vector<platform::dos_names::DosEntry> again = platform::dos_names::DosEntriesOf(host_names);
  if (!std::equal(entries.begin(), entries.end(), again.begin(), again.end(),
                  [](const auto& a, const auto& b) {
                    return a.dos_name == b.dos_name && a.host_name == b.host_name;
                  })) {
    std::abort();
  }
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
  CheckDosNamesOf(name);
  return 0;
}
