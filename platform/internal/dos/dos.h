#pragma once
// The DOS file services over the host's file system. Names are matched without regard to case,
// one path component at a time (an exact match first), with '/' or '\' between components; a
// long host name is reached through its alias too (dos_names.h); a new file gets its name in
// upper case. Only regular files are files and directories are directories:
// anything else (FIFO, socket, device) is neither, is never opened and so can never block. A file
// the user may not write, or one with no write permission bit, carries the read-only attribute.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/internal/internals.h"
#include "platform/pc_types.h"

namespace platform {

// A failure of the host's file services, for the tests of what the programs do when one
// happens. Only C++ code sets it, through Dos::SetFaultPlan; no setting, argument or file of the
// programs reaches it.
enum class DosFault {
  kNone,
  kShortWrite,     // a write past byte `after` stores only the bytes before it and says so
  kFullDisk,       // no byte past `after` is stored: the write fails as on a full disk
  kFailingRename,  // every rename of a replacement after the first `after` fails
  kFailingClose,   // every close after the first `after` fails (the file is closed all the same)
  kShortRead,      // a read past byte `after` returns only the bytes before it, as at the end
};

struct DosFaultPlan {
  DosFault fault = DosFault::kNone;
  uint64_t after = 0;  // bytes (writes, reads) or calls (renames, closes) that succeed first
};

class Dos {
 public:
  // The bytes and calls are counted from here on.
  void SetFaultPlan(const DosFaultPlan& plan) {
    fault_plan_ = plan;
    fault_progress_ = 0;
  }

  // Each returns 0 or a DOS error number.
  int Create(std::string_view name, DosFile& file);
  int Open(std::string_view name, OpenMode mode, DosFile& file);
  // Reads up to `count` bytes; `done` says how many came (fewer at the end of the file).
  int Read(DosFile& file, void* buffer, size_t count, size_t& done);
  int Write(DosFile& file, const void* buffer, size_t count, size_t& done);
  // One record of a typed file: exactly `count` bytes, else 100 (read) or 101 (write).
  int ReadRecord(DosFile& file, void* buffer, size_t count);
  int WriteRecord(DosFile& file, const void* buffer, size_t count);
  // Closing a replacement that was not committed discards it.
  int Close(DosFile& file);
  // A new, empty file in the folder of `name` that takes its place only through
  // CommitReplacement, so that the file of that name stays whole until the new one is complete.
  // It fails where Create fails: 3 for a missing folder, 5 when `name` is a read-only file or a
  // directory. An existing file keeps its name and permissions; a new one gets its name in
  // upper case.
  int CreateReplacement(std::string_view name, DosFile& file);
  // Flushes the replacement to the disk, closes it and puts it in place of the old file. On a
  // failure (101) the replacement is removed and the old file stays as it was.
  int CommitReplacement(DosFile& file);
  // Copies the file `name` to `copy_name` by way of a replacement, so that an old `copy_name`
  // stays whole until the copy is complete and a failure leaves both files as they were. The
  // copy gets the permission bits of `name`, so it is never open to more users than the file it
  // keeps. It fails where Open (reading) and CreateReplacement fail, or with 100 or 101.
  int Copy(std::string_view name, std::string_view copy_name);
  int Erase(std::string_view name);
  int GetAttributes(std::string_view name, uint8_t& attribute);
  // Entries whose DOS name (the 8.3 name, or the alias of a long one) fits the pattern, sorted
  // byte-wise by that name. `attribute_mask` admits directories (10h); files are always
  // admitted. 18: no more entries.
  int FindFirst(std::string_view pattern, uint8_t attribute_mask, SearchRec& rec);
  int FindNext(SearchRec& rec);

 private:
  // How many of `count` bytes a transfer of this kind may move before the planned fault.
  size_t BytesBeforeFault(bool writing, size_t count);
  // Whether the planned fault makes this call fail.
  bool CallFails(DosFault fault);

  DosFaultPlan fault_plan_;
  uint64_t fault_progress_ = 0;
};

// Whether `name` fits DOS's 8.3 form: 1 to 8 characters, optionally a dot and 1 to 3 more, all
// from the characters DOS allows in names.
bool FitsShortName(std::string_view name);

}  // namespace platform
