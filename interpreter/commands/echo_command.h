// ECHO: a line written, or the prompt turned on or off.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kEchoUsage =
    "Shows a message, or turns the command prompt on or off.\n"
    "\n"
    "  ECHO [ON | OFF]\n"
    "  ECHO [message]\n"
    "  ECHO.\n"
    "\n"
    "Type ECHO without a parameter to show the current setting; ECHO. shows an empty\n"
    "line.\n";

// "ECHO" alone shows "ECHO is on" or "ECHO is off"; "ECHO ON" and "ECHO OFF" (any case) set
// whether the prompt is shown; "ECHO text" writes the text, the blanks before it dropped and
// those after it kept; "ECHO." writes an empty line and "ECHO.text" the text after the dot.
void run_echo(std::string_view args, Session* session, CommandOutput* output);
}  // namespace interpreter
