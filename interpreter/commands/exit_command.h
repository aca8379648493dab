// EXIT: the interpreter ended.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Ends the interpreter after this command line; anything after the word is ignored.
void run_exit(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
