// DATE: the host's date in DOS form, never changed.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kDateUsage =
    "Shows the date.\n"
    "\n"
    "DATE\n"
    "\n"
    "Typed at a terminal it then asks for a new date; press Enter to keep it. The\n"
    "host's clock is never changed: a new date is refused.\n";

// "Current date is Fri 12-25-2026"; typed by hand at a terminal, then "Enter new date
// (mm-dd-yy): ", where an empty answer keeps the date.
void run_date(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
