// ECHO: a line written, or the prompt turned on or off.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// "ECHO" alone shows "ECHO is on" or "ECHO is off"; "ECHO ON" and "ECHO OFF" (any case) set
// whether the prompt is shown; "ECHO text" writes the text, the blanks before it dropped and
// those after it kept; "ECHO." writes an empty line and "ECHO.text" the text after the dot.
void run_echo(std::string_view args, Session* session, CommandOutput* output);
}  // namespace interpreter
