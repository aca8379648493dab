// The commands that touch no file: ECHO, VER, CLS and EXIT.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// "ECHO" alone shows "ECHO is on" or "ECHO is off"; "ECHO ON" and "ECHO OFF" (any case) set
// whether the prompt is shown; "ECHO text" writes the text, the blanks before it dropped and
// those after it kept; "ECHO." writes an empty line and "ECHO.text" the text after the dot.
void run_echo(std::string_view args, Session* session, CommandOutput* output);

// The interpreter's name and version.
void run_ver(std::string_view args, Session* session, CommandOutput* output);

// Clears the screen and homes the cursor with the terminal's escape sequence, only on a screen
// that takes escape sequences: redirected, or with TERM dumb or unset, it writes nothing.
void run_cls(std::string_view args, Session* session, CommandOutput* output);

// Ends the interpreter after this command line; anything after the word is ignored.
void run_exit(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
