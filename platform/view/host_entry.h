// An entry of the DOS view as the host shows it: kind and read-only decided from the
// entry's own status, never from what a link points to.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/dos/dos_fs.h"

namespace platform {

// An entry's status as statx gives it: the stat fields, and its birth time where the file
// system keeps one (0 otherwise).
struct HostStatus {
  struct stat st {};
  std::int64_t birth = 0;
};

// The status of `name` in the directory `dir_fd`, of a link itself unless `follow`; false with
// errno set when the host refuses.
bool status_at(int dir_fd, const char* name, bool follow, HostStatus* out);
// The status of the open file `fd`.
bool status_of(int fd, HostStatus* out);

EntryIdentity identity_of(const HostStatus& status);

// Everything but the DOS name. A link's size is the link's own (the length of the path it
// holds). Read-only is decided from the owner's write bit, not by the kernel, which lets root
// write anything.
DosEntry entry_from_status(std::string host_name, const HostStatus& status);

}  // namespace platform
