// SET: the interpreter's variables, shown and changed for the rest of its run.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// "SET" shows every variable as "NAME=value"; "SET NAME=value" sets NAME (upper-cased) to the
// value as typed; "SET NAME=" removes it. Anything else, a name without "=" among them, is a
// "Syntax error".
void run_set(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
