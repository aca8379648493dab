// TIME: the host's time in DOS form, never changed.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// "Current time is  6:01:23.45p"; typed by hand at a terminal, then "Enter new time: ".
void run_time(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
