// FIND: the lines of files or of standard input that hold a string (see filter_input.h).
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kFindUsage =
    "Searches for a text string in files or in standard input.\n"
    "\n"
    "FIND [/V] [/C] [/N] [/I] \"string\" [[drive:][path]filename[ ...]]\n"
    "\n"
    "  /V        Shows the lines that do not hold the string.\n"
    "  /C        Shows only the count of the lines it would show.\n"
    "  /N        Shows each line's number before it.\n"
    "  /I        Ignores the case of letters.\n"
    "  \"string\"  The text to find, in double quotes (\"\" for a quote in it).\n"
    "\n"
    "Without a file name FIND searches its standard input: the output of the\n"
    "command before a |, a file after <, or what is typed.\n";

// FIND [/V] [/C] [/N] [/I] "string" [file ...]: the lines that hold the string (/V: that don't),
// their count alone with /C, each after its number in brackets with /N; /I ignores case. Each
// file's lines follow an empty line and "---------- NAME"; a file that can't be read is a
// "File not found - name" and the others are searched still. An empty string is in no line.
void run_find(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
