// A question to the user, as DEL asks before it deletes every file of a directory and COPY
// before it replaces a file.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Shows `question` on standard output, seen before the answer is read when it goes to the
// screen, and reads lines from standard input until one begins with one of `letters` (upper
// case; the answer in any case, blanks before it allowed); gives that letter in upper case,
// or '\0' at the end of the input. Input that is not typed at the console leaves no line end
// of its own, so one follows each answer.
char choose(std::string_view question, std::string_view letters, Session* session,
            CommandOutput* output);

// choose() between Y and N: true for Y; the end of the input answers N.
bool confirm(std::string_view question, Session* session, CommandOutput* output);

}  // namespace interpreter
