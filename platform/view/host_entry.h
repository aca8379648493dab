// An entry of the DOS view as the host shows it: kind and read-only decided from the
// entry's own status, never from what a link points to.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/dos/dos_fs.h"

namespace platform {

// Everything but the DOS name. A link's size is the link's own (the length of the path it
// holds). Read-only is decided from the owner's write bit, not by the kernel, which lets root
// write anything.
DosEntry entry_from_stat(std::string host_name, const struct stat& st);

}  // namespace platform
