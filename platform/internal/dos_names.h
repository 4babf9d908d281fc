#pragma once
// How the DOS services find a DOS name on the host: folder by folder, without regard to case.
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/internal/internals.h"

namespace platform::dos_names {

// DOS upper case: only a to z change.
char Upper(char c);
std::string UpperText(std::string_view text);

// Where a DOS name leads on the host.
struct Resolved {
  int error = 0;     // a DOS error number
  std::string path;  // host path of the entry, or of the new file when !exists
  bool exists = false;
};

// Maps a DOS name to a host path, folder by folder (an exact match first, then the first entry
// that matches without regard to case; '/' or '\\' between parts). A missing folder is error 3;
// a missing last part is not an error here: `exists` says whether it was found, and `path` then
// holds the name in upper case, as a new file gets it.
Resolved Resolve(std::string_view name);

// The DOS read-only attribute: no write permission bit, or a file the user may not write.
bool ReadOnly(const struct stat& st, const std::string& path);

// The DOS error number of the host's errno.
int ErrorFromErrno();

}  // namespace platform::dos_names
