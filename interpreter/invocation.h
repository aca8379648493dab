// How the interpreter is started: "command.com /C <command line>", or without "/C" to read
// command lines from standard input; "--help" or "--version" only prints.
#pragma once

#include <optional>
#include <string>

namespace interpreter {

// The command line that follows "/C" (either case): the rest of that argument, when "/C" is
// glued to the command, and the arguments after it joined by single blanks, kept exactly as
// given. Arguments before "/C" are ignored. Nothing without "/C".
std::optional<std::string> command_from_args(int argc, const char* const* argv);

// The text to print on standard output, and nothing else to do, when the first argument is
// "--help" (or DOS's own "/?"), the usage, or "--version", the name and version. Nothing for any
// other start.
std::optional<std::string> information_asked(int argc, const char* const* argv);

}  // namespace interpreter
