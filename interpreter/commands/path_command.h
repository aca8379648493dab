// PATH: the variable PATH, shown in DOS form and changed for the rest of the run.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kPathUsage =
    "Shows or sets the PATH variable.\n"
    "\n"
    "PATH [[drive:]path[;...]]\n"
    "PATH ;\n"
    "\n"
    "Type PATH ; to clear it, PATH without a parameter to show it. The host's own\n"
    "PATH shows as the DOS paths of its directories. No program is ever searched\n"
    "for along it.\n";

// "PATH" shows "PATH=value", or "No Path" when it is not set; "PATH value" or "PATH=value"
// sets it, upper-cased as DOS keeps it; "PATH ;" removes it.
void run_path(std::string_view args, Session* session, CommandOutput* output);
}  // namespace interpreter
