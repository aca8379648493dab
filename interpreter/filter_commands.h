// MORE, FIND and SORT: the filters, which read a file or their standard input (the output of
// the command before a "|", a "<" file, or what is typed, up to a line holding Ctrl-Z) and
// write what they make of it to standard output.
#pragma once

#include <string_view>

#include "interpreter/builtin.h"

namespace interpreter {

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
// letters alike in either case, lines of equal keys in their order; /R reverses it.
void run_sort(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
