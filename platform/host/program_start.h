// Starting a program as a child process for as little as the host allows: vfork and execve,
// with only the signals the caller names put back to default handling in the child.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include "platform/dos/dos_error.h"

namespace platform {

// The signals that this process ignores now.
sigset_t signals_ignored();
// The signals whose handling this process changed: those caught by a handler, and those
// ignored now that `ignored_at_start` does not hold (what the user's shell ignored stays
// ignored in every program it starts, as a shell leaves it).
sigset_t signals_changed(const sigset_t& ignored_at_start);

// Starts the program at `path` with `argv` and `envp` (each ending in a null pointer) and sets
// *pid. In the child every signal of `to_default` has default handling and no signal is
// blocked. Until execve the child runs on the caller's memory, so `to_default` must hold every
// signal the caller catches, lest its handler run there; the rest keep their handling without a
// system call. Once the child is started, the signals of `held` are blocked in the caller on
// top of its mask, which is the caller's to set back (`mask_before`, when given, gets the mask
// as it was before the call, so that the caller need not ask for it). A program that can't be
// executed is
// reported here, not by a child that exits: kOutOfMemory when the system lacks the memory,
// kTooManyFiles when it lacks descriptors, kIllegalFunctionCall for anything else.
Error start_program(const char* path, char* const argv[], char* const envp[],
                    const sigset_t& to_default, const sigset_t& held, pid_t* pid,
                    sigset_t* mask_before = nullptr);

}  // namespace platform
