#pragma once
// How the DOS services find a DOS name on the host: folder by folder, without regard to case,
// and through the short alias a long host name is given.
#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/internal/internals.h"

namespace platform::dos_names {

// DOS upper case: only a to z change.
char Upper(char c);
std::string UpperText(std::string_view text);

// Whether DOS allows `c` in a name: a printable ASCII character other than a blank and
// " * + , . / : ; < = > ? [ \\ ] |.
bool ValidInName(char c);

// One entry of a folder as the directory search sees it.
struct DosEntry {
  std::string dos_name;   // 8.3, upper case: the host name when it fits, else its alias
  std::string host_name;
};

// The DOS names of one folder's host names, sorted byte-wise by DOS name (then by host name, for
// names that differ in case alone). A name that fits 8.3 is itself in upper case. Every other gets
// an alias as VFAT gives it: up to six valid characters from before its last dot, "~N", up to three
// valid characters from after it, in upper case, with the smallest N that leaves it equal to no
// real 8.3 name of the folder and no alias given before it. The long names are taken in byte-wise
// order, so the same folder contents give the same aliases on every file system. Names that
// begin with a dot (".", "..", hidden files, replacements being written) are left out.
std::vector<DosEntry> DosEntriesOf(std::vector<std::string> host_names);

// The names in `folder`, a host path ending in '/' or "" for the current folder; false when the
// folder cannot be read.
bool ReadFolderNames(const std::string& folder, std::vector<std::string>& names);

// Where a DOS name leads on the host.
struct Resolved {
  int error = 0;     // a DOS error number
  std::string path;  // host path of the entry, or of the new file when !exists
  bool exists = false;
};

// Maps a DOS name to a host path, folder by folder (an exact match first, then the first entry
// that matches without regard to case, then the entry whose alias it is; '/' or '\\' between
// parts). A missing folder is error 3;
// a missing last part is not an error here: `exists` says whether it was found, and `path` then
// holds the name in upper case, as a new file gets it.
Resolved Resolve(std::string_view name);

// The DOS read-only attribute: no write permission bit, or a file the user may not write.
bool ReadOnly(const struct stat& st, const std::string& path);

// The DOS error number of the host's errno.
int ErrorFromErrno();

}  // namespace platform::dos_names
