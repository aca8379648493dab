/*
 * Keeps at most one read-only mapping: a new path unmaps the old one first, and the same path
 * again costs only a string comparison.
 */
#include "platform/host/held_program.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void HeldProgram::hold(const std::string& path) {
  if (path == path_) return;
  release();
  // Recorded before the open, so a path that fails is not retried while it stays the same.
  path_ = path;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  // mmap refuses a zero length.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    void* base = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ,
                        MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (base != MAP_FAILED) {
      // The mapping outlives the descriptor closed below.
      base_ = base;
      size_ = static_cast<std::size_t>(st.st_size);
    }
  }
  ::close(fd);
}

void HeldProgram::release() {
  if (base_ != nullptr) ::munmap(base_, size_);
  base_ = nullptr;
  size_ = 0;
  path_.clear();
}

}  // namespace platform
