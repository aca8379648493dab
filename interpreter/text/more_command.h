// MORE: a file or standard input a screenful at a time (see filter_input.h).
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kMoreUsage =
    "Shows text one screenful at a time.\n"
    "\n"
    "MORE [drive:][path]filename\n"
    "MORE < [drive:][path]filename\n"
    "command | MORE\n"
    "\n"
    "On a terminal it waits for a key after each screenful; anywhere else the text\n"
    "passes through as it is.\n";

// MORE [file]: the text as it is; written to the screen of a terminal the user types at, it
// stops after each screenful (pager.h: the rows less one, a line taking every row it wraps
// onto at the screen's width) at "-- More --" until a key is pressed. At the end of the keys
// the rest goes out without stopping.
void run_more(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
