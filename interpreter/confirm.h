// A yes-or-no question to the user, as DEL asks before it deletes every file of a directory.
#pragma once

#include <string_view>

#include "interpreter/builtin.h"

namespace interpreter {

// Shows `question` on standard output, seen before the answer is read when it goes to the
// screen, and reads lines from standard input until one begins with Y or N (any case, blanks
// before it allowed); true for Y. The end of the input answers N. Input that is not typed at
// the console leaves no line end of its own, so one follows each answer.
bool confirm(std::string_view question, Session* session, CommandOutput* output);

}  // namespace interpreter
