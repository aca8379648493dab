// DEL and ERASE: delete files.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kDelUsage =
    "Deletes one or more files.\n"
    "\n"
    "DEL [drive:][path]filename\n"
    "ERASE [drive:][path]filename\n"
    "\n"
    "  [drive:][path]filename  The file or files to delete; wildcards are allowed.\n"
    "\n"
    "Deleting every file of a directory (*.* or, when you type it yourself, the\n"
    "directory's name) asks for confirmation first. Read-only files and system\n"
    "entries are never deleted, nor are directories.\n";

// Deletes the file the argument names, or with wildcards every file it selects (never a
// directory or a system entry); a link is deleted itself, not what it points to. A
// pattern that takes every name ("*.*") asks "All files in directory will be deleted!" and "Are you
// sure (Y/N)?" first and deletes nothing without a Y.
//
// A directory's name deletes no directory: when a user typed it, with a terminal on standard
// input, the same question is asked about the files in that directory; otherwise (a utility
// started the interpreter, or the input is not a terminal) it is "Access denied".
//
// On standard error, for each file that is not deleted: "File not found" for a missing file (or
// when nothing matches), "Access denied" for a read-only one or a system entry named by itself.
// "Required parameter missing" without an argument.
void run_del(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
