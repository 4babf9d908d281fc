// The directory search of the DOS services: find first, find next. Find first reads the whole
// folder, gives its long names their aliases and sorts what fits the pattern, so that the order
// is the same on every file system; find next looks at one entry at a time.
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/internal/dos/dos.h"
#include "platform/internal/dos/dos_names.h"

namespace platform {

struct DirectoryScan {
  std::string folder;  // host path of the folder, with a trailing slash; "" for the current one
  std::vector<dos_names::DosEntry> matches;  // the entries whose DOS name fits the pattern, sorted
  size_t next = 0;                           // the match find next looks at first
  uint8_t attribute_mask = 0;
};

namespace {

using namespace dos_error;
using namespace dos_names;

// The 11-character FCB form of a short name or pattern; '*' fills its part with '?'.
std::string FcbForm(std::string_view name) {
  std::string fcb(11, ' ');
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  auto fill = [&fcb](std::string_view part, size_t at, size_t width) {
    for (size_t i = 0; i < width && i < part.size(); ++i) {
      if (part[i] == '*') {
        for (size_t j = i; j < width; ++j) fcb[at + j] = '?';
        return;
      }
      fcb[at + i] = Upper(part[i]);
    }
  };
  fill(base, 0, 8);
  fill(extension, 8, 3);
  return fcb;
}

bool FcbMatches(const std::string& pattern, const std::string& name) {
  for (size_t i = 0; i < 11; ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

}  // namespace

int Dos::FindFirst(std::string_view pattern, uint8_t attribute_mask, SearchRec& rec) {
  size_t slash = pattern.find_last_of("/\\");
  std::string folder;
  if (slash != std::string_view::npos) {
    std::string folder_name(pattern.substr(0, slash + 1));
    folder_name += ".";
    Resolved where = Resolve(folder_name);
    if (where.error != kNone) return where.error;
    folder = where.path.substr(0, where.path.size() - 1);
  }
  std::vector<std::string> names;
  if (!ReadFolderNames(folder, names)) return kPathNotFound;
  std::string fcb_pattern =
      FcbForm(slash == std::string_view::npos ? pattern : pattern.substr(slash + 1));
  auto scan = std::make_shared<DirectoryScan>();
  scan->folder = folder;
  for (DosEntry& entry : DosEntriesOf(std::move(names))) {
    if (FcbMatches(fcb_pattern, FcbForm(entry.dos_name))) scan->matches.push_back(std::move(entry));
  }
  scan->attribute_mask = attribute_mask;
  rec.scan = std::move(scan);
  return FindNext(rec);
}

int Dos::FindNext(SearchRec& rec) {
  DirectoryScan* scan = rec.scan.get();
  if (scan == nullptr) return kNoMoreFiles;
  while (scan->next < scan->matches.size()) {
    DosEntry& entry = scan->matches[scan->next++];
    std::string path = scan->folder + entry.host_name;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) continue;
    uint8_t attribute;
    if (S_ISREG(st.st_mode)) {
      attribute = dos_attribute::kArchive | (ReadOnly(st, path) ? dos_attribute::kReadOnly : 0);
    } else if (S_ISDIR(st.st_mode) && (scan->attribute_mask & dos_attribute::kDirectory) != 0) {
      attribute = dos_attribute::kDirectory;
    } else {
      continue;
    }
    rec.name = std::move(entry.dos_name);
    rec.attribute = attribute;
    rec.size = static_cast<uint64_t>(st.st_size);
    return kNone;
  }
  rec.scan.reset();
  return kNoMoreFiles;
}

}  // namespace platform
