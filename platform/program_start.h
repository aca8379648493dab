// Starting a program as a child process for as little as the host allows: vfork and execve,
// with only the signals the caller names put back to default handling in the child.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include "platform/dos_error.h"

namespace platform {

// The signals that are ignored now, so that a child can be given default handling of each
// (ignoring is inherited through execve, a handler is not).
sigset_t ignored_signals();

// Starts the program at `path` with `argv` and `envp` (each ending in a null pointer) and sets
// *pid. In the child every signal of `to_default` has default handling and no signal is
// blocked; a handler of the caller is reset by execve itself, so only the ignored signals need
// naming, and none runs in the child before execve. A program that can't be executed is
// reported here, not by a child that exits: kOutOfMemory when the system lacks the memory,
// kIllegalFunctionCall for anything else.
Error start_program(const char* path, char* const argv[], char* const envp[],
                    const sigset_t& to_default, pid_t* pid);

}  // namespace platform
