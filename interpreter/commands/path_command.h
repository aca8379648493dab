// SET, PATH and PROMPT: the interpreter's variables, shown and changed for the rest of its run.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// "SET" shows every variable as "NAME=value"; "SET NAME=value" sets NAME (upper-cased) to the
// value as typed; "SET NAME=" removes it. Anything else, a name without "=" among them, is a
// "Syntax error".
void run_set(std::string_view args, Session* session, CommandOutput* output);

// "PATH" shows "PATH=value", or "No Path" when it is not set; "PATH value" or "PATH=value"
// sets it, upper-cased as DOS keeps it; "PATH ;" removes it.
void run_path(std::string_view args, Session* session, CommandOutput* output);

// "PROMPT text" or "PROMPT=text" sets PROMPT to the text as typed; "PROMPT" alone removes it.
void run_prompt(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
