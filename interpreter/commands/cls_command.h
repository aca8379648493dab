// CLS: the screen cleared.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kClsUsage =
    "Clears the screen.\n"
    "\n"
    "CLS\n";

// Clears the screen and homes the cursor with the terminal's escape sequence, only on a screen
// that takes escape sequences: redirected, or with TERM dumb or unset, it writes nothing.
void run_cls(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
