// VER: the interpreter's name and version.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kVerUsage =
    "Shows the version of the command interpreter.\n"
    "\n"
    "VER\n";

// The interpreter's name and version.
void run_ver(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
