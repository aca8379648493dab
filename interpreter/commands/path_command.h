// PATH: the variable PATH, shown in DOS form and changed for the rest of the run.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// "PATH" shows "PATH=value", or "No Path" when it is not set; "PATH value" or "PATH=value"
// sets it, upper-cased as DOS keeps it; "PATH ;" removes it.
void run_path(std::string_view args, Session* session, CommandOutput* output);
}  // namespace interpreter
