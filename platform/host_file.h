// File operations on host paths that follow the DOS rules the interpreter and the utilities
// share: a file without its owner's write permission is read-only, also for root; links are
// read through but never written through, entered or removed as directories; system entries
// are never opened.
#pragma once

#include <string>

#include "platform/dos_error.h"

namespace platform {

Error open_for_input(const std::string& host_path, int* fd);
// Without emptying; creates a missing file with ordinary permissions. A link in the file's
// place, dangling or not, is refused as denied access and left as it is.
Error open_for_output(const std::string& host_path, int* fd);
// Deletes one file (or link); kPathFileAccessError for a read-only file or a directory.
Error remove_file(const std::string& host_path);
Error remove_directory_at(const std::string& host_path);
// Copies `from` onto `to`, replacing it. The copy gets its name only once it is whole (see
// new_file.h), so a copy that fails or is killed leaves no partial file behind.
Error copy_file(const std::string& from, const std::string& to);

}  // namespace platform
