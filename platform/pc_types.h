#pragma once
// The values the calls of platform/pc.h take and give: DOS's error numbers, attributes, files and
// search records, the mouse driver's registers, a cell as the video BIOS reads it.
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
  std::string name;  // upper case, 8.3: the name itself or the alias of a long one
  uint8_t attribute = 0;
  uint64_t size = 0;
  std::shared_ptr<DirectoryScan> scan;
};

// The four registers exchanged with the driver: AX function and status, BX buttons, CX x, DX y.
struct MouseRegisters {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
};

struct CharAttr {
  uint8_t character = 0;
  uint8_t attribute = 0;
};

}  // namespace platform
