// VER: the interpreter's name and version.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// The interpreter's name and version.
void run_ver(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
