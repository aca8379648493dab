// COPY: copy one file into a directory or onto a file.
#pragma once

#include <string_view>

#include "interpreter/builtin.h"
#include "platform/dos_fs.h"

namespace interpreter {

// "copy SRC DEST": when DEST names a directory the copy goes into it under SRC's own name,
// otherwise DEST is the file to write; without DEST the target is SRC's name in the current
// directory. An existing target is replaced in place (its host spelling kept); a new one gets
// the lower-case DOS name. A failed copy leaves no partial file.
//
// Standard output gets "        1 file(s) copied" or "        0 file(s) copied". Standard
// error gets the reason for a failure: "File not found - SRC" (as typed) for a missing source,
// "Access denied" for a read-only target or a directory in the target's place, "File cannot
// be copied onto itself", "Directories cannot be copied" for a directory as the source,
// "Wildcards are not supported" for a pattern in either name.
void run_copy(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
