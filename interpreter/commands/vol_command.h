// VOL: the volume's name, shown on standard output.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kVolUsage =
    "Shows the disk's volume label and serial number.\n"
    "\n"
    "VOL [drive:]\n";

// An empty line, the volume label and the serial number of drive C, as DIR's heading shows
// them. "VOL C:" is the same; any other drive is an "Invalid drive specified".
void run_vol(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
