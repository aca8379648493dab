// SET: the interpreter's variables, shown and changed for the rest of its run.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kSetUsage =
    "Shows, sets or removes the interpreter's variables.\n"
    "\n"
    "SET [variable=[string]]\n"
    "\n"
    "  variable  The name of the variable.\n"
    "  string    Its new value; without it the variable is removed.\n"
    "\n"
    "Type SET without a parameter to show every variable. A change lasts for the\n"
    "rest of this interpreter's run.\n";

// "SET" shows every variable as "NAME=value"; "SET NAME=value" sets NAME (upper-cased) to the
// value as typed; "SET NAME=" removes it. Anything else, a name without "=" among them, is a
// "Syntax error".
void run_set(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
