// Starting a program as a child process for as little as the host allows: vfork and execve,
// with only the signals the caller names put back to default handling in the child.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include "platform/dos/dos_error.h"

namespace platform {

// The signals whose handling is not the default now: ignored, or caught by a handler.
sigset_t signals_not_default();

// Starts the program at `path` with `argv` and `envp` (each ending in a null pointer) and sets
// *pid. In the child every signal of `to_default` has default handling and no signal is
// blocked. Until execve the child runs on the caller's memory, so `to_default` must hold every
// signal the caller catches, lest its handler run there, and every one it ignores, since
// ignoring outlives execve; the rest keep their default handling without a system call. A
// program that can't be executed is reported here, not by a child that exits: kOutOfMemory
// when the system lacks the memory, kIllegalFunctionCall for anything else.
Error start_program(const char* path, char* const argv[], char* const envp[],
                    const sigset_t& to_default, pid_t* pid);

}  // namespace platform
