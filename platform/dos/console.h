// The text console as the utilities see it when standard output is a terminal: a screen of
// width() columns by height() rows with a cursor, and a keyboard for the single key the fatal
// error report waits for. Rows and columns count from 1. The rules of printing (the printing
// area, wrapping, the print position) live above this interface; this is only the screen.
//
// A terminal that takes no escape sequences (TERM=dumb or unset) has no screen: then only
// begin_command, end_command, wait_for_key and restore are used, for the terminal's modes and
// the key; they ignore positions and write nothing.
#pragma once

#include <optional>
#include <string_view>

#include "platform/dos/console_facts.h"

namespace platform {

struct Position {
  int row = 1;
  int col = 1;
  bool operator==(const Position&) const = default;
};

class Console {
 public:
  virtual ~Console() = default;

  virtual bool has_screen() const = 0;

  // Noted at start (80 by 25 when the terminal can't say) and again when screen_changed()
  // takes a new size.
  virtual int width() const = 0;
  virtual int height() const = 0;

  // Takes a change that others made to the screen since the last look: a new size (the window
  // was resized) or the shell's output while the program was stopped. True when there was
  // one: width() and height() give the size now, and the cursor is no longer known to be
  // where the program left it (find_cursor).
  virtual bool screen_changed() = 0;
  // Where the terminal's cursor is, asked of the terminal; nothing when it can't tell (it does
  // not answer, keys typed ahead are waiting, or there is no terminal to ask). A column
  // reported as width()+1 counts as width().
  virtual std::optional<Position> find_cursor() = 0;

  // Blanks the whole screen and homes the cursor.
  virtual void clear() = 0;
  // Writes `text` starting at `at`; it fits in the row (at.col + size - 1 <= width()).
  virtual void write_at(Position at, std::string_view text) = 0;
  // Scrolls rows 1 to height()-1 up by one; row height()-1 becomes blank. What leaves the top
  // stays in the terminal's scrollback.
  virtual void scroll_up() = 0;

  // Before a command: the cursor at `at` and shown, the user's terminal modes in force.
  virtual void begin_command(Position at) = 0;
  // After it: the program's own modes back, and where the command left the cursor, from what
  // the interpreter told of its output (`told`, null when it told nothing) or from the
  // terminal; nothing when neither can say. An interpreter that wrote nothing left the cursor
  // at the place begin_command() put it.
  virtual std::optional<Position> end_command(const ConsoleFacts* told) = 0;

  // The fatal error report's wait: a short pause, keys typed ahead discarded, then one key read
  // without echo. A stop signal (run_signals.h) ends the wait at once.
  virtual void wait_for_key() = 0;

  // Program end: the terminal's modes as they were found, the cursor at `next`, the start of
  // the line below the last output.
  virtual void restore(Position next) = 0;
};

}  // namespace platform
