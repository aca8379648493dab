// The DOS view of a host directory named by its host path.
#pragma once

#include <string>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_fs.h"

namespace platform {

// The DOS view of the directory at the absolute host path, e.g. from getcwd(). ".." and "."
// are followed as the host does; a link anywhere on the way is kPathNotFound.
Error dos_dir_of_host(const std::string& host_path, DosDir* out);

}  // namespace platform
