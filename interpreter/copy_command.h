// COPY: copy files into a directory or onto files, or put several into one.
#pragma once

#include <string_view>

#include "interpreter/builtin.h"

namespace interpreter {

// "copy SRC DEST": when DEST names a directory the copy goes into it under SRC's own host name,
// otherwise DEST is the file to write; without DEST the target is SRC's host name in the
// current directory. An existing target is replaced in place (its host spelling kept); a new
// one named by DEST gets DEST's name in lower case. A copy of one source keeps its
// modification time. A failed copy leaves no partial file.
//
// With wildcards SRC selects files (never a directory or a system entry), each
// copied as above or named from DEST's own wildcards the way REN names host names ("copy *.txt
// *.bak"), and each named on standard output. Sources joined by "+" ("copy a.txt+b.txt
// c.txt"), or a wildcard source with a plain file as DEST, go one after the other into one
// file: DEST, or without it the first source. Either way the count follows: "        N file(s)
// copied".
//
// On standard error, for each file not copied: "File not found - SRC" (as typed) when a
// source names nothing, "Access denied" for a read-only target or a directory in the target's
// place, "File cannot be copied onto itself", "Directories cannot be copied" for a directory
// as the single source.
//
// /Y and /-Y, /A and /B, and /V are taken, alone or glued to a name, by hand after those of
// COPYCMD. Typed at a terminal by hand, replacing an existing file asks "Overwrite C:\PATH\NAME
// (Yes/No/All)?" unless /Y says not to. Joined sources are text unless /B is given (each up to
// its first Ctrl-Z, the copy ending with one), a single one binary unless /A is. By hand a
// device name as the single source or as DEST is that device (see device_name.h): CON reads
// the interpreter's own input up to a line holding Ctrl-Z, or shows the copy; NUL gives
// nothing and takes everything; the others are a read or write fault.
void run_copy(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
