#pragma once
// The DOS file services over the host's file system. Names are matched without regard to case,
// one path component at a time (an exact match first), with '/' or '\' between components; a new
// file gets its name in upper case. Only regular files are files and directories are directories:
// anything else (FIFO, socket, device) is neither, is never opened and so can never block. A file
// the user may not write, or one with no write permission bit, carries the read-only attribute.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

namespace dos_error {
inline constexpr int kNone = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kHeapOverflow = 203;
}  // namespace dos_error

namespace dos_attribute {
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kVolumeLabel = 0x08;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
}  // namespace dos_attribute

// The text DOS runtimes give each error number in their run-time error message.
std::string_view DosErrorText(int error);

enum class OpenMode { kRead = 0, kWrite = 1, kReadWrite = 2 };

struct DosFile {
  int fd = -1;
  // Only for a replacement (Dos::CreateReplacement): the host paths of the new file being
  // written and of the file it is to take the place of.
  std::string replacement_path;
  std::string replaced_path;
  bool is_open() const { return fd >= 0; }
};

struct DirectoryScan;  // the state of one search, between find first and find next

struct SearchRec {
  std::string name;  // upper case, 8.3
  uint8_t attribute = 0;
  uint64_t size = 0;
  std::shared_ptr<DirectoryScan> scan;
};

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
  int Erase(std::string_view name);
  int GetAttributes(std::string_view name, uint8_t& attribute);
  // Entries whose 8.3 name fits the pattern, in the order the host directory gives them.
  // `attribute_mask` admits directories (10h); files are always admitted. 18: no more entries.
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
