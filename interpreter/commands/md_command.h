// MD and MKDIR: make a directory.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kMdUsage =
    "Creates a directory.\n"
    "\n"
    "MKDIR [drive:]path\n"
    "MD [drive:]path\n";

// Makes the directory the path names (its host name the DOS name in lower case) in a parent
// that exists. "Unable to create directory" when the name is taken, not valid, or the parent
// is missing; "Required parameter missing" without a path.
void run_md(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
