// The kernel's calls that the view needs and not every C library wraps (statx, renameat2,
// getdents64 on a plain buffer) or makes in one call (a copy of a descriptor closed on exec),
// made as system calls under names of the view's own, so that a C library that declares them
// later neither clashes nor changes what they do.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The kernel's struct statx, as far as the view reads it.
struct KernelTime {
  std::int64_t tv_sec;
  std::uint32_t tv_nsec;
  std::int32_t reserved;
};
struct KernelStatus {
  std::uint32_t stx_mask;
  std::uint32_t stx_blksize;
  std::uint64_t stx_attributes;
  std::uint32_t stx_nlink;
  std::uint32_t stx_uid;
  std::uint32_t stx_gid;
  std::uint16_t stx_mode;
  std::uint16_t spare0;
  std::uint64_t stx_ino;
  std::uint64_t stx_size;
  std::uint64_t stx_blocks;
  std::uint64_t stx_attributes_mask;
  KernelTime stx_atime;
  KernelTime stx_btime;
  KernelTime stx_ctime;
  KernelTime stx_mtime;
  std::uint32_t stx_rdev_major;
  std::uint32_t stx_rdev_minor;
  std::uint32_t stx_dev_major;
  std::uint32_t stx_dev_minor;
  std::uint64_t spare[14];
};

inline constexpr unsigned kStatusBasic = 0x7ffU;  // the fields stat gives
inline constexpr unsigned kStatusBirth = 0x800U;  // the birth time, where the file system has one
inline constexpr unsigned kRenameNoReplace = 1U;  // renaming refuses a name that is taken
inline constexpr std::uint64_t kAttributeMountRoot = 0x2000U;  // the root of a mount

// statx(2): 0, or -1 with errno set.
int kernel_status(int dir_fd, const char* name, int flags, unsigned mask, KernelStatus* out);
// renameat2(2): 0, or -1 with errno set.
int kernel_rename(int from_dir, const char* from, int to_dir, const char* to, unsigned flags);
// fcntl(2) F_DUPFD_CLOEXEC in one call (some C libraries set the flag again in a second one):
// the new descriptor, or -1 with errno set.
int kernel_duplicate(int fd);
// getdents64(2): the bytes of records read into `buffer`, 0 at the end, -1 with errno set.
long kernel_read_dir(int dir_fd, char* buffer, std::size_t size);

// One record of what kernel_read_dir reads, the name after the fixed part.
struct KernelDirRecord {
  std::uint64_t d_ino;
  std::int64_t d_off;
  std::uint16_t d_reclen;
  std::uint8_t d_type;
};
inline constexpr std::size_t kDirRecordNameAt = 19;

}  // namespace platform
