// HELP: what the commands do and how they are used.
#pragma once

#include <string_view>

#include "interpreter/builtin.h"

namespace interpreter {

// Without an argument, one line for each command: its word and what it does. With a command
// word, that command's usage, as "/?" after the command shows it; "Help not available for
// this command" on standard error for any other word. Written to the screen of a terminal
// the user types at, either pauses after each screenful as MORE does.
void run_help(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
