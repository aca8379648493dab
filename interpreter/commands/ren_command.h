// REN and RENAME: give files new names in their directory.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kRenUsage =
    "Renames a file or files.\n"
    "\n"
    "RENAME [drive:][path]filename1 filename2\n"
    "REN [drive:][path]filename1 filename2\n"
    "\n"
    "The new name takes no drive or path: the files stay where they are. Wildcards\n"
    "in filename2 keep the old name's characters in their places (REN *.TXT *.BAK),\n"
    "taken from the host's own name: a long name stays long, in its own spelling.\n";

// "ren OLD NEW": OLD names a file, or with wildcards selects files (never a directory or a
// system entry); each gets the name NEW makes of its own in the same directory: a NEW with
// wildcards is applied to the host name (see rename_host_by_pattern), so a long name stays
// long and what is kept of it keeps its spelling; any other NEW is the host name in lower
// case. A link is renamed itself,
// a read-only file too. NEW takes no drive or path ("Invalid parameter"). A name that is
// taken or not valid, or nothing to rename, gives "Duplicate file name or file not found"; a
// system entry named by itself, "Access denied"; the other files are still renamed.
void run_ren(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
