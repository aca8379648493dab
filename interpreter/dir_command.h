// DIR: the long listing of a directory, or of the entries of one that match a pattern.
#pragma once

#include <string_view>

#include "interpreter/builtin.h"
#include "platform/dos_fs.h"

namespace interpreter {

// Arguments: none (every shown entry of the current directory), a directory ("dir GAMES"),
// or a pattern with an optional path ("*.", "*.TXT", "A\B\*."). A pattern without an
// extension matches any extension ("README" finds README.TXT), as on DOS; "*." lists only
// names without one.
//
// Entries come in the host directory's order; outside the drive's root "." and ".." come
// first when the pattern matches them. When nothing matches, the five heading lines are
// followed by "File not found", on the listing's own stream. A path part that does not
// resolve gives "Path not found" on standard error and no listing at all.
void run_dir(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
