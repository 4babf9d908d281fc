/*
 * Gets a kernel through the host's package tools and gathers a root file system in memory for the
 * emulated PC to boot. Entries collect in one list in the order they are to be unpacked, parent
 * folders ahead of what lies in them, and adding a program pulls in the libraries that ldd names.
 * Writing turns the list as it then stands into a compressed cpio archive, so it comes after the
 * additions.
 */
#include "tests/console/guest_boot.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "tests/support/test_support.h"

namespace console_test {
namespace {

// The output of a shell command, and its exit status.
std::string Shell(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  // This is the wait status, not the bare exit code: exit 1 arrives as 256, so callers compare it
  // with 0 only.
  status = pclose(pipe);
  return output;
}

std::string Hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

}  // namespace

std::string CloudKernel(const std::string& cache_dir, std::string& why_not) {
  const std::string kernel = cache_dir + "/vmlinuz";
  // Needs no lock: the script makes vmlinuz by renaming a finished copy as its last step, so a
  // file of this name is whole.
  if (test_support::FileExists(kernel)) return kernel;
  std::filesystem::create_directories(cache_dir);
  // The tests of the label start together: one fetches, the others wait for it under the lock.
  const std::string script =
      "set -e; cd '" + cache_dir + "'; exec 9>lock; flock 9; [ -e vmlinuz ] && exit 0; "
      "package=$(apt-cache depends linux-image-cloud-amd64 2>/dev/null | "
      "sed -n 's/^ *Depends: \\(linux-image-6[^ ]*-cloud-amd64\\)$/\\1/p' | head -n 1); "
      "[ -n \"$package\" ] || { echo 'apt-cache knows no linux-image-cloud-amd64'; exit 1; }; "
      "ls \"$package\"_*.deb >/dev/null 2>&1 || apt-get download -q \"$package\" 2>&1; "
      "rm -rf unpacked; dpkg-deb -x \"$package\"_*.deb unpacked; "
      "cp unpacked/boot/vmlinuz-* vmlinuz.new; rm -rf unpacked; mv vmlinuz.new vmlinuz";
  int status = 0;
  // The quoted delimiter keeps the outer shell from expanding the script's $ signs, and 2>&1
  // brings its error messages into `why_not`.
  const std::string output = Shell("sh -s 2>&1 <<'KERNEL_SCRIPT'\n" + script + "\nKERNEL_SCRIPT\n", status);
  if (status == 0 && test_support::FileExists(kernel)) return kernel;
  why_not = "Debian's cloud kernel cannot be had: " + output;
  return "";
}

// Starts after the leading slash and leaves out the last part: /usr/lib/x adds /usr, then
// /usr/lib. The recursion with AddDirectory ends because each parent path is shorter.
void Initramfs::AddParents(const std::string& guest_path) {
  for (size_t slash = guest_path.find('/', 1); slash != std::string::npos;
       slash = guest_path.find('/', slash + 1)) {
    AddDirectory(guest_path.substr(0, slash));
  }
}

void Initramfs::AddDirectory(const std::string& guest_path) {
  for (const Entry& entry : entries_) {
    if (entry.path == guest_path) return;
  }
  AddParents(guest_path);
  entries_.push_back({guest_path, S_IFDIR | 0755, ""});
}

// `mode` holds permission bits only, as the file type is added here. Unlike AddDirectory, this
// does not look for an entry of the same path.
void Initramfs::AddFile(const std::string& guest_path, const std::string& data, uint32_t mode) {
  AddParents(guest_path);
  entries_.push_back({guest_path, S_IFREG | mode, data});
}

void Initramfs::AddSymlink(const std::string& guest_path, const std::string& target) {
  AddParents(guest_path);
  entries_.push_back({guest_path, S_IFLNK | 0777, target});
}

void Initramfs::CopyHostFile(const std::string& host_path) {
  struct stat status {};
  // stat follows symbolic links, so a library reached through a link becomes a regular file under
  // the link's name.
  if (stat(host_path.c_str(), &status) != 0) throw std::runtime_error("no file " + host_path);
  AddFile(host_path, test_support::ReadFile(host_path), status.st_mode & 07777);
}

bool Initramfs::AddProgram(const std::string& guest_path, const std::string& host_path) {
  int status = 0;
  // ldd fails for a statically linked program, and then nothing has been added yet.
  const std::string listing = Shell("ldd '" + host_path + "' 2>/dev/null", status);
  if (status != 0) return false;
  AddFile(guest_path, test_support::ReadFile(host_path), 0755);
  // "libz.so.1 => /lib/x86_64-linux-gnu/libz.so.1 (0x…)", or the loader's "/lib64/ld-… (0x…)".
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    const std::string line = listing.substr(start, end - start);
    start = end + 1;
    size_t arrow = line.find("=> ");
    size_t from = arrow != std::string::npos ? arrow + 3 : line.find_first_not_of(" \t");
    // Skips lines that name no file, such as the kernel's own linux-vdso, which has neither an
    // arrow nor a path.
    if (from == std::string::npos || line[from] != '/') continue;
    const std::string library = line.substr(from, line.find(' ', from) - from);
    // Programs share libraries such as libc, so one that an earlier program brought in is not
    // added again.
    const bool known = std::any_of(entries_.begin(), entries_.end(),
                                   [&](const Entry& entry) { return entry.path == library; });
    if (!known) CopyHostFile(library);
  }
  return true;
}

void Initramfs::Write(const std::string& path) const {
  std::string archive;
  uint32_t inode = 1;
  auto header = [&](const std::string& name, uint32_t mode, size_t size) {
    // The magic and 13 fields of eight hex digits make 110 bytes. The name's size counts its
    // closing zero byte.
    archive += "070701" + Hex8(inode++) + Hex8(mode) + Hex8(0) + Hex8(0) + Hex8(1) + Hex8(0) +
               Hex8(static_cast<uint32_t>(size)) + Hex8(0) + Hex8(0) + Hex8(0) + Hex8(0) +
               Hex8(static_cast<uint32_t>(name.size() + 1)) + Hex8(0);
    archive += name;
    archive += '\0';
    // Name and data each end on a multiple of four: 110 bytes of header and "bin/sh" with its zero
    // make 117, padded to 120.
    archive.resize((archive.size() + 3) & ~size_t{3}, '\0');
  };
  for (const Entry& entry : entries_) {
    // The archive's names have no leading slash.
    header(entry.path.substr(1), entry.mode, entry.data.size());
    // For a symbolic link the data is its target; for a folder it is empty.
    archive += entry.data;
    archive.resize((archive.size() + 3) & ~size_t{3}, '\0');
  }
  header("TRAILER!!!", 0, 0);
  // Level 1: the kernel unpacks it on an emulated processor, and the libraries are most of it.
  gzFile out = gzopen(path.c_str(), "wb1");
  if (out == nullptr) throw std::runtime_error("cannot write " + path);
  gzwrite(out, archive.data(), static_cast<unsigned>(archive.size()));
  gzclose(out);
}

}  // namespace console_test
