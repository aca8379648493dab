// The interpreter started without "/C": command lines read from standard input, one a line,
// each after the prompt ("C:\TMP>" unless PROMPT says otherwise) while ECHO is on, and after a
// command an empty line before the prompt, as DOS shows it.
#pragma once

#include "interpreter/interpreter.h"
#include "interpreter/streams.h"

namespace interpreter {

// Runs every line read from `input` until the end of the input or until EXIT has run.
void run_prompt_loop(Input* input, Interpreter* interpreter, Streams* streams);

}  // namespace interpreter
