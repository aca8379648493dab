// DATE: the host's date in DOS form, never changed.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// "Current date is Fri 12-25-2026"; typed by hand at a terminal, then "Enter new date
// (mm-dd-yy): ", where an empty answer keeps the date.
void run_date(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
