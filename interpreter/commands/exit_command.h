// EXIT: the interpreter ended.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kExitUsage =
    "Ends the command interpreter.\n"
    "\n"
    "EXIT\n";

// Ends the interpreter after this command line; anything after the word is ignored.
void run_exit(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
