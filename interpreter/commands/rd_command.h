// MD/MKDIR and RD/RMDIR: make and remove directories.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Makes the directory the path names (its host name the DOS name in lower case) in a parent
// that exists. "Unable to create directory" when the name is taken, not valid, or the parent
// is missing; "Required parameter missing" without a path.
void run_md(std::string_view args, Session* session, CommandOutput* output);

// Removes the directory the path names when it holds nothing at all (system entries
// count). "Invalid path, not directory,\r\nor directory not empty" otherwise, a link among
// them; "Attempt to remove current directory - PATH" for the current directory or one above
// it; "Required parameter missing" without a path.
void run_rd(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
