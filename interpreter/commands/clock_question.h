// DATE and TIME: the host's date and time in DOS form. The host's clock is never changed: a new
// value, typed after the command or at its question, is refused.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// "Current date is Fri 12-25-2026"; typed by hand at a terminal, then "Enter new date
// (mm-dd-yy): ", where an empty answer keeps the date.
void run_date(std::string_view args, Session* session, CommandOutput* output);

// "Current time is  6:01:23.45p"; typed by hand at a terminal, then "Enter new time: ".
void run_time(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
