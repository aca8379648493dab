// The signals that reach a utility's run. SIGINT, SIGTERM and SIGHUP do not end the process
// where they arrive: the first of them is noted, and the utility ends its run by it before its
// next command, once its channels are closed and the terminal is given back. SIGPIPE and SIGXFSZ
// are caught and do nothing, so that a write to a closed pipe fails like a write to output that
// goes nowhere, and one past the user's file size limit (ulimit -f) as on a full disk. The note is
// the one global of this part; there is one run per process.
#pragma once

namespace platform {

// Installs the handlers, without SA_RESTART, so that a blocking wait ends when a stop signal
// arrives. A signal that the user's shell ignores (a run under nohup) stays ignored. A caught
// signal has its default action again in every program the run starts.
void catch_run_signals();

// The first stop signal noted since catch_run_signals(), 0 while none.
int stop_signal();

// Ctrl-C for the interpreter typed at by hand: SIGINT, unless ignored, is noted and ends no
// process; a blocking wait ends when it arrives (no SA_RESTART). The interpreter gives up the
// running command by the note and forgets it before the next one.
void catch_interrupt();
// Ctrl-C came since catch_interrupt() or forget_interrupt().
bool interrupt_noted();
void forget_interrupt();

// For the interpreter, which starts no program: SIGPIPE and SIGXFSZ are ignored, so that a
// write to a closed pipe, or past the user's file size limit (ulimit -f), fails as on output
// that goes nowhere or on a full disk instead of ending the process. Its starter sets both
// back to their defaults for it; ignoring takes one call each and no handler.
void ignore_failed_writes();

// Lets `signal_number` do at once what it does with no handler, also while it is blocked: the
// process ends, or it stops and returns here once continued. Its handler and the signal mask
// are then as they were. Safe to call from a handler.
void take_default_action(int signal_number);

}  // namespace platform
