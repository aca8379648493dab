// Running one command line through the command interpreter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/console_output.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/env.h"

namespace common {

inline constexpr std::size_t kMaxCommandLength = 124;

// The interpreter's host path: the value of the first environment entry that begins with
// exactly "COMSPEC=" (case-sensitive), taken as a host path when it begins with "/" and as a
// DOS path otherwise; without such an entry, "\COMMAND.COM" in the root of the current drive.
// kIllegalFunctionCall when that DOS path does not start at the root of its drive ("\" or a
// drive and "\"), so that no program is looked up from the current directory, or does not
// resolve.
platform::Error find_interpreter(platform::Env& env, std::string* host_path);

// Has the interpreter run `command`, handed over unchanged, and waits for it. `*interpreter` is
// the interpreter's host path: looked for (find_interpreter) while it is empty, then kept for
// the rest of the run, whose environment does not change. The console
// output's cursor goes to the print position before and printing goes on below the
// interpreter's output after, from what the interpreter told of that output; a directory it
// handed back that was refused gets a line saying why. Errors:
// kIllegalFunctionCall for a command longer than 124 characters (checked first; nothing runs) or
// an interpreter that can't be started, kOutOfMemory when the system lacks the memory to start
// it. The interpreter's exit status and output are not examined. An interpreter that a signal
// ended did not finish its command: *interrupted_by is then the signal the run ends by, the
// user's interrupt that ended it (Env::run_interpreter) or a stop signal the utility received
// too (Env::stop_signal); with neither, the command's error is error_from_signal's. Otherwise
// *interrupted_by is 0.
// *interpreter_failed, when given, tells whether the error is one the interpreter handed back
// (InterpreterEnd::handed_back_failure).
platform::Error run_command(platform::Env& env, ConsoleOutput& output, std::string* interpreter,
                            std::string_view command, int* interrupted_by,
                            bool* interpreter_failed = nullptr);

}  // namespace common
