// The interpreter started without "/C": command lines read from a file descriptor, one a
// line, each after a prompt naming the current directory ("C:\TMP>").
#pragma once

#include "interpreter/interpreter.h"

namespace interpreter {

// Runs every line read from `in_fd` (its LF or CR LF end dropped) until the end of the input
// or the line "exit" (any case, blanks around it allowed).
void run_prompt_loop(int in_fd, Interpreter* interpreter, Streams* streams);

}  // namespace interpreter
