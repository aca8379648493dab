// The interpreter started without "/C": command lines read from standard input, one a line,
// each after a prompt naming the current directory ("C:\TMP>") while ECHO is on.
#pragma once

#include "interpreter/interpreter.h"
#include "interpreter/streams.h"

namespace interpreter {

// Runs every line read from `input` until the end of the input or until EXIT has run.
void run_prompt_loop(Input* input, Interpreter* interpreter, Streams* streams);

}  // namespace interpreter
