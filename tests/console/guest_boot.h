#pragma once
// What the emulated PC boots: Debian's cloud kernel, fetched once into a cache folder beside the
// build, and an initramfs made in the test from the host's own programs and libraries.
#include <cstdint>
#include <string>
#include <vector>

namespace console_test {

// The kernel image of Debian's cloud flavour in `cache_dir`, fetched there with apt-get download
// and unpacked with dpkg-deb the first time; "" and `why_not` where the package cannot be had.
std::string CloudKernel(const std::string& cache_dir, std::string& why_not);

// The files of an initramfs, written as a gzip-compressed cpio archive in the newc format that
// the kernel unpacks into its first root.
class Initramfs {
 public:
  void AddDirectory(const std::string& guest_path);
  void AddFile(const std::string& guest_path, const std::string& data, uint32_t mode = 0644);
  void AddSymlink(const std::string& guest_path, const std::string& target);
  // The host file at `host_path` under the same path in the guest, with its mode.
  void CopyHostFile(const std::string& host_path);
  // A program at `guest_path` and every shared library `ldd` lists for it, with the dynamic
  // loader, where the host keeps them. False when ldd cannot tell.
  bool AddProgram(const std::string& guest_path, const std::string& host_path);
  void Write(const std::string& path) const;

 private:
  struct Entry {
    std::string path;
    uint32_t mode = 0;
    std::string data;
  };
  // Every folder above `guest_path`, so that the kernel has a place to unpack it into.
  void AddParents(const std::string& guest_path);
  std::vector<Entry> entries_;
};

}  // namespace console_test
