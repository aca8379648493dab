// TIME: the host's time in DOS form, never changed.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kTimeUsage =
    "Shows the time.\n"
    "\n"
    "TIME\n"
    "\n"
    "Typed at a terminal it then asks for a new time; press Enter to keep it. The\n"
    "host's clock is never changed: a new time is refused.\n";

// "Current time is  6:01:23.45p"; typed by hand at a terminal, then "Enter new time: ".
void run_time(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
