// DIR: the long listing of a directory, or of the entries of one that match a pattern.
#pragma once

#include <string_view>

#include "interpreter/builtin.h"
#include "platform/dos/dos_fs.h"

namespace interpreter {

// Arguments: none (every shown entry of the current directory), a directory ("dir GAMES"),
// or a pattern with an optional path ("*.", "*.TXT", "A\B\*."), and the switches of
// dir_switches.h, anywhere among them. A pattern without an extension matches any extension
// ("README" finds README.TXT), as on DOS; "*." lists only names without one. The switches in
// DIRCMD come first, unless a utility started the interpreter: its listings never change.
//
// Entries come in the host directory's order unless /O sorts them; outside the drive's root
// "." and ".." come first when the pattern and /A let them. /W puts five names a line,
// directories in brackets; /B gives only the names (with /S each with its path); /L shows
// them in lower case; /S lists every directory below as well, links never entered, each in a
// block with its own count and "Total files listed:" above the totals; /P pauses after each
// screenful (pager.h) with "Press any key to continue . . ." when standard output is the
// screen. When
// nothing matches, the five heading lines (none with /B) are followed by "File not found", on
// the listing's own stream. A path part that does not resolve gives "Path not found" on
// standard error and no listing at all.
void run_dir(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
