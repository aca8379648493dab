// MORE, FIND and SORT: the filters, which read a file or their standard input (the output of
// the command before a "|", a "<" file, or what is typed, up to a line holding Ctrl-Z) and
// write what they make of it to standard output.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Their usage, shown by HELP and by "/?" after the command.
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

inline constexpr std::string_view kMoreUsage =
    "Shows text one screenful at a time.\n"
    "\n"
    "MORE [drive:][path]filename\n"
    "MORE < [drive:][path]filename\n"
    "command | MORE\n"
    "\n"
    "On a terminal it waits for a key after each screenful; anywhere else the text\n"
    "passes through as it is.\n";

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

// MORE [file]: the text as it is; written to the screen of a terminal the user types at, it
// stops after each screenful (pager.h: the rows less one, a line taking every row it wraps
// onto at the screen's width) at "-- More --" until a key is pressed. At the end of the keys
// the rest goes out without stopping.
void run_more(std::string_view args, Session* session, CommandOutput* output);

// FIND [/V] [/C] [/N] [/I] "string" [file ...]: the lines that hold the string (/V: that don't),
// their count alone with /C, each after its number in brackets with /N; /I ignores case. Each
// file's lines follow an empty line and "---------- NAME"; a file that can't be read is a
// "File not found - name" and the others are searched still. An empty string is in no line.
void run_find(std::string_view args, Session* session, CommandOutput* output);

// SORT [/R] [/+n] [file]: the lines in the order of their text from column n (1 by default),
// letters alike in either case, lines of equal keys in their order; /R reverses it. It holds
// the whole input once: when the host refuses the room, it answers "Out of memory" and writes
// nothing.
void run_sort(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
