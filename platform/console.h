// The text console as the utilities see it when standard output is a terminal: a screen of
// width() columns by height() rows with a cursor, and a keyboard for the single key the fatal
// error report waits for. Rows and columns count from 1. The rules of printing (the printing
// area, wrapping, the print position) live above this interface; this is only the screen.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

struct Position {
  int row = 1;
  int col = 1;
  bool operator==(const Position&) const = default;
};

class Console {
 public:
  virtual ~Console() = default;

  // Noted at start: 80 by 25 when the terminal can't say.
  virtual int width() const = 0;
  virtual int height() const = 0;

  // Blanks the whole screen and homes the cursor.
  virtual void clear() = 0;
  // Writes `text` starting at `at`; it fits in the row (at.col + size - 1 <= width()).
  virtual void write_at(Position at, std::string_view text) = 0;
  // Scrolls rows 1 to height()-1 up by one; row height()-1 becomes blank. What leaves the top
  // stays in the terminal's scrollback.
  virtual void scroll_up() = 0;

  // Before a command: the cursor at `at` and shown, the user's terminal modes in force.
  virtual void begin_command(Position at) = 0;
  // After it: the program's own modes back, and where the command left the cursor (a column
  // reported as width()+1 counts as width()); nothing when the terminal did not answer in time.
  virtual std::optional<Position> end_command() = 0;

  // The fatal error report's wait: a short pause, keys typed ahead discarded, then one key read
  // without echo.
  virtual void wait_for_key() = 0;

  // Program end: the terminal's modes as they were found, the cursor at `next`, the start of
  // the line below the last output.
  virtual void restore(Position next) = 0;
};

}  // namespace platform
