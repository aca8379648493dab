// The refusal rules of the DOS view, each decided from an entry alone, so every step that
// relies on one asks the same rule of what it looked at, and again of what it opened. Each
// gives kNone when the step may go on, otherwise kPathFileAccessError.
#pragma once

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_fs.h"

namespace platform {

// Reading: a directory or a system entry is refused.
Error check_readable(const DosEntry& entry);
// Writing into the file in place, and replacing it by a copy (asked of what a link there
// leads to): anything but a writable regular file with no other hard link is refused, since
// what is written under one name shows under every other.
Error check_writable(const DosEntry& entry);
// Deleting a file that find_shown_file took: a read-only file or a system entry is refused. (A
// directory the host refuses itself: it never unlinks one as a file.)
Error check_deletable(const DosEntry& entry);
// Renaming (REN): a file or a link is renamed itself, also a read-only one; a directory or a
// system entry is refused.
Error check_renamable(const DosEntry& entry);

}  // namespace platform
