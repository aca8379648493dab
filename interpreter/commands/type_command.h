// TYPE: a file's text, shown on standard output.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kTypeUsage =
    "Shows the contents of a text file.\n"
    "\n"
    "TYPE [drive:][path]filename\n"
    "\n"
    "The text ends at its first Ctrl-Z. TYPE CON shows what you type, up to a line\n"
    "holding Ctrl-Z.\n";

// Writes the contents of the file the path names, up to its first Ctrl-Z (the end of a DOS
// text file). A link is read through to its file. "File not found - PATH" (as typed) for a
// missing file, "Invalid filename or file not found" for wildcards or a name DOS refuses,
// "Access denied" for a directory or a system entry, "Required parameter missing" without a
// path.
void run_type(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
