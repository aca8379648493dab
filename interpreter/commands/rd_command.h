// RD and RMDIR: remove a directory.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kRdUsage =
    "Removes an empty directory.\n"
    "\n"
    "RMDIR [drive:]path\n"
    "RD [drive:]path\n";

// Removes the directory the path names when it holds nothing at all (system entries
// count). "Invalid path, not directory,\r\nor directory not empty" otherwise, a link among
// them; "Attempt to remove current directory - PATH" for the current directory or one above
// it; "Required parameter missing" without a path.
void run_rd(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
