/*
 * Hands each request to the kernel through syscall(), which turns a kernel error into -1 with
 * errno set.
 */
#include "platform/view/kernel_calls.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>

namespace platform {

// The kernel fills this struct by its own layout; a smaller one would be written past its end.
static_assert(sizeof(KernelStatus) == 256, "the kernel's struct statx");
// The name starts at 8 + 8 + 2 + 1 = 19, inside the struct's tail padding, so sizeof would
// overshoot it.
static_assert(offsetof(KernelDirRecord, d_type) + 1 == kDirRecordNameAt,
              "the kernel's struct linux_dirent64");

int kernel_status(int dir_fd, const char* name, int flags, unsigned mask, KernelStatus* out) {
  return static_cast<int>(::syscall(SYS_statx, dir_fd, name, flags, mask, out));
}

int kernel_rename(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
  return static_cast<int>(::syscall(SYS_renameat2, from_dir, from, to_dir, to, flags));
}

int kernel_duplicate(int fd) {
  return static_cast<int>(::syscall(SYS_fcntl, fd, F_DUPFD_CLOEXEC, 0));
}

long kernel_read_dir(int dir_fd, char* buffer, std::size_t size) {
  return ::syscall(SYS_getdents64, dir_fd, buffer, size);
}

}  // namespace platform
