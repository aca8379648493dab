// DEL and ERASE: delete one file.
#pragma once

#include <string_view>

#include "interpreter/builtin.h"
#include "platform/dos_fs.h"

namespace interpreter {

// Deletes the one file that the argument names (a link is deleted itself, not what it points
// to). On standard error: "File not found" for a missing, hidden or system file, "Access denied"
// for a read-only file or a directory (directories are never deleted, nor emptied), "Wildcards are
// not supported" for a pattern, "Required parameter missing" without an argument.
void run_del(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
