#include "platform/internal/dos_names.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/internal/dos.h"

namespace platform::dos_names {
namespace {

using namespace dos_error;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

std::vector<std::string_view> SplitPath(std::string_view name) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || IsSeparator(name[i])) {
      if (i > start) parts.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The entry of `folder` that `part` names: the exact name when it exists, else the first entry
// that matches it without regard to case. Empty when there is none.
std::string FindEntry(const std::string& folder, std::string_view part) {
  std::string exact = folder + std::string(part);
  struct stat st {};
  if (lstat(exact.c_str(), &st) == 0) return std::string(part);
  if (part == "." || part == "..") return {};
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (dirent* entry = readdir(dir)) {
    if (SameIgnoringCase(entry->d_name, part)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = Upper(c);
  return upper;
}

Resolved Resolve(std::string_view name) {
  Resolved result;
  std::vector<std::string_view> parts = SplitPath(name);
  if (parts.empty()) {
    result.error = kFileNotFound;
    return result;
  }
  std::string folder = !name.empty() && IsSeparator(name.front()) ? "/" : "";
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    std::string entry = FindEntry(folder, parts[i]);
    struct stat st {};
    if (entry.empty() || stat((folder + entry).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      result.error = kPathNotFound;
      return result;
    }
    folder += entry + "/";
  }
  std::string last = FindEntry(folder, parts.back());
  result.exists = !last.empty();
  result.path = folder + (result.exists ? last : UpperText(parts.back()));
  return result;
}

bool ReadOnly(const struct stat& st, const std::string& path) {
  return (st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

int ErrorFromErrno() {
  switch (errno) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    default:
      return kAccessDenied;
  }
}

}  // namespace platform::dos_names
