// What the interpreter needs of the terminal it is typed at: whether a descriptor is one, its
// rows, and a single key read as it is pressed.
#pragma once

namespace platform {

bool is_terminal(int fd);

// Whether the terminal takes escape sequences at all, as TERM tells: not when it is "dumb" or
// unset.
bool takes_escape_sequences();

// The rows of the terminal on `fd`; 25 when it can't say.
int terminal_rows(int fd);
// Its columns; 80 when it can't say.
int terminal_columns(int fd);

// Waits for one key on `fd`. A terminal gives it as it is pressed, without echo and without
// waiting for Enter, its mode put back afterwards; anything else gives one byte. False at the
// end of the input (or on a failure to read), and when a caught Ctrl-C ends the wait.
bool read_key(int fd);

// SIGINT to the whole job, as the terminal sends it when Ctrl-C is pressed in its line mode.
void interrupt_job();

// The terminal on `fd` shows "^C" itself when Ctrl-C is pressed while it is in its present mode
// (the key is a signal, and control characters are echoed as "^" and a letter).
bool echoes_interrupt(int fd);

}  // namespace platform
