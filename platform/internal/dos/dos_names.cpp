#include "platform/internal/dos/dos_names.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/internal/dos/dos.h"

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

// The first `limit` characters of `text` that DOS allows in a name, in upper case.
std::string ValidPrefix(std::string_view text, size_t limit) {
  std::string prefix;
  for (char c : text) {
    if (prefix.size() == limit) break;
    if (ValidInName(c)) prefix += Upper(c);
  }
  return prefix;
}

// The largest N of an alias: "~N" takes all eight characters of the name.
constexpr int kLastAliasNumber = 9999999;

// The alias of one long name: six characters and "~N" while N has one digit, fewer characters as
// N grows, each candidate tried until one is free. `next_number` holds, per six characters and
// extension, the N to try first, so that a folder of many like names takes each N once.
std::string AliasOf(std::string_view long_name, std::unordered_set<std::string>& taken,
                    std::unordered_map<std::string, int>& next_number) {
  size_t dot = long_name.rfind('.');
  std::string base = ValidPrefix(long_name.substr(0, dot), 6);
  std::string extension =
      dot == std::string_view::npos ? std::string() : ValidPrefix(long_name.substr(dot + 1), 3);
  if (!extension.empty()) extension.insert(0, ".");
  int& number = next_number[base + extension];
  for (number = std::max(number, 1); number <= kLastAliasNumber; ++number) {
    std::string tail = "~" + std::to_string(number);
    std::string alias = base.substr(0, 8 - tail.size()) + tail + extension;
    if (taken.insert(alias).second) return alias;
  }
  return {};
}

// The entry of `folder` that `part` names: the exact name when it exists, else the first entry
// that matches it without regard to case, else the long name it is the alias of. Empty when
// there is none.
std::string FindEntry(const std::string& folder, std::string_view part) {
  std::string exact = folder + std::string(part);
  struct stat st {};
  if (lstat(exact.c_str(), &st) == 0) return std::string(part);
  if (part == "." || part == "..") return {};
  std::vector<std::string> names;
  if (!ReadFolderNames(folder, names)) return {};
  for (const std::string& name : names) {
    if (SameIgnoringCase(name, part)) return name;
  }
  // Every alias has a tilde: other names need not give the folder its aliases.
  if (part.find('~') == std::string_view::npos || !FitsShortName(part)) return {};
  std::string wanted = UpperText(part);
  for (const DosEntry& entry : DosEntriesOf(std::move(names))) {
    if (entry.dos_name == wanted) return entry.host_name;
  }
  return {};
}

}  // namespace

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = Upper(c);
  return upper;
}

bool ValidInName(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u <= 32 || u >= 127) return false;
  return std::string_view("\"*+,./:;<=>?[\\]|").find(c) == std::string_view::npos;
}

std::vector<DosEntry> DosEntriesOf(std::vector<std::string> host_names) {
  std::vector<DosEntry> entries;
  std::vector<std::string> long_names;
  for (std::string& name : host_names) {
    if (name.empty() || name.front() == '.') continue;
    if (FitsShortName(name)) {
      entries.push_back({UpperText(name), std::move(name)});
    } else {
      long_names.push_back(std::move(name));
    }
  }
  if (!long_names.empty()) {
    std::unordered_set<std::string> taken;
    for (const DosEntry& entry : entries) taken.insert(entry.dos_name);
    std::unordered_map<std::string, int> next_number;
    std::sort(long_names.begin(), long_names.end());
    for (std::string& name : long_names) {
      std::string alias = AliasOf(name, taken, next_number);
      if (!alias.empty()) entries.push_back({std::move(alias), std::move(name)});
    }
  }
  std::sort(entries.begin(), entries.end(), [](const DosEntry& a, const DosEntry& b) {
    return a.dos_name != b.dos_name ? a.dos_name < b.dos_name : a.host_name < b.host_name;
  });
  return entries;
}

bool ReadFolderNames(const std::string& folder, std::vector<std::string>& names) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return false;
  while (dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  return true;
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

namespace platform {

bool FitsShortName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;
  return std::all_of(base.begin(), base.end(), dos_names::ValidInName) &&
         std::all_of(extension.begin(), extension.end(), dos_names::ValidInName);
}

}  // namespace platform
