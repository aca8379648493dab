// SORT: the lines of a file or of standard input, in order (see filter_input.h).
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kSortUsage =
    "Sorts lines of text and writes them to standard output.\n"
    "\n"
    "SORT [/R] [/+n] [[drive:][path]filename]\n"
    "command | SORT [/R] [/+n]\n"
    "\n"
    "  /R   Reverses the order.\n"
    "  /+n  Compares the lines from their column n on.\n"
    "\n"
    "Letters compare alike in either case. Without a file name SORT reads its\n"
    "standard input.\n";

// SORT [/R] [/+n] [file]: the lines in the order of their text from column n (1 by default),
// letters alike in either case, lines of equal keys in their order; /R reverses it. It holds
// the whole input once: when the host refuses the room, it answers "Out of memory" and writes
// nothing.
void run_sort(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
