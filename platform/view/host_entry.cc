/*
 * Converts a statx answer into a struct stat plus a birth time, and that into the entry the DOS
 * side sees. status_at and status_of differ only in what they pass to status_with. identity_of and
 * entry_from_status work from the stored status alone, without asking the host again.
 */
#include "platform/view/host_entry.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

#include <utility>

#include "platform/view/kernel_calls.h"

namespace platform {
namespace {

EntryKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kFile;
  if (S_ISDIR(mode)) return EntryKind::kDirectory;
  if (S_ISLNK(mode)) return EntryKind::kLink;
  // Devices, sockets and FIFOs end up here.
  return EntryKind::kSystem;
}

bool status_with(int dir_fd, const char* name, int flags, HostStatus* out) {
  KernelStatus sx;
  if (kernel_status(dir_fd, name, flags | AT_STATX_SYNC_AS_STAT, kStatusBasic | kStatusBirth,
                    &sx) != 0) {
    return false;
  }
  struct stat& st = out->st;
  // Fields not copied below, such as st_blocks, read as zero instead of keeping values from an
  // earlier use of `out`.
  st = {};
  st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  st.st_ino = sx.stx_ino;
  st.st_mode = sx.stx_mode;
  st.st_nlink = sx.stx_nlink;
  st.st_uid = sx.stx_uid;
  st.st_gid = sx.stx_gid;
  st.st_size = static_cast<off_t>(sx.stx_size);
  st.st_mtim.tv_sec = sx.stx_mtime.tv_sec;
  st.st_mtim.tv_nsec = sx.stx_mtime.tv_nsec;
  // The mask sent is only a request; stx_mask tells whether a birth time came back. It is kept in
  // nanoseconds: 2 s and 5 ns become 2000000005.
  out->birth = (sx.stx_mask & kStatusBirth) != 0
                   ? sx.stx_btime.tv_sec * 1'000'000'000 + sx.stx_btime.tv_nsec
                   : 0;
  return true;
}

}  // namespace

bool status_at(int dir_fd, const char* name, bool follow, HostStatus* out) {
  return status_with(dir_fd, name, follow ? 0 : AT_SYMLINK_NOFOLLOW, out);
}

bool status_of(int fd, HostStatus* out) {
  return status_with(fd, "", AT_EMPTY_PATH, out);
}

// Only the type bits of the mode count, so a chmod leaves the identity unchanged. The birth time
// can tell a new file from a deleted one whose inode number it reuses.
EntryIdentity identity_of(const HostStatus& status) {
  return {static_cast<std::uint64_t>(status.st.st_dev),
          static_cast<std::uint64_t>(status.st.st_ino),
          static_cast<std::uint32_t>(status.st.st_mode & S_IFMT), status.birth};
}

DosEntry entry_from_status(std::string host_name, const HostStatus& status) {
  const struct stat& st = status.st;
  DosEntry entry;
  entry.host_name = std::move(host_name);
  entry.kind = kind_of(st.st_mode);
  // Mode 0464 is read-only although the group may write; directories and links never are.
  entry.read_only = entry.kind == EntryKind::kFile && (st.st_mode & S_IWUSR) == 0;
  // A system entry is never opened, so it holds nothing the view could read.
  const bool holds_bytes = entry.kind == EntryKind::kFile || entry.kind == EntryKind::kLink;
  entry.size = holds_bytes ? static_cast<std::uint64_t>(st.st_size) : 0;
  entry.mtime = static_cast<std::int64_t>(st.st_mtime);
  entry.links = static_cast<std::uint64_t>(st.st_nlink);
  entry.identity = identity_of(status);
  return entry;
}

}  // namespace platform
