// The print rules on the text screen: a print position in the printing area, rows 1 to H-1,
// with W and H as the console reports them. The last row is never printed on. When the screen
// changed under the program (a new size, or output of others while it was stopped), the next
// print takes the new W and H and goes on where the terminal's cursor is then, as after a
// command.
#pragma once

#include <optional>
#include <string_view>

#include "platform/dos/console.h"

namespace common {

class Screen {
 public:
  explicit Screen(platform::Console& console);

  // Blanks the whole screen; printing starts at row 1, column 1.
  void clear();
  // Writes `text` at the print position. A text that does not fit in the rest of the line
  // ends the line first, unless the position is in column 1; a text longer than W continues
  // on the next row. After column W the move to the next row waits for the next character, so
  // W characters and an end of line take one row.
  void write_text(std::string_view text);
  // Column 1 of the next row; on row H-1 the printing area scrolls up instead.
  void end_line();

  // Around a command: the cursor goes to the print position before, and printing goes on
  // where the command left the cursor after (see screen.cc for the cases); `told` is what the
  // interpreter said of its output, null when it said nothing. When the console cannot tell
  // where the cursor is, the command's output is taken to have reached the bottom of the
  // printing area: the area scrolls once and printing goes on in column 1 of row H-1. That
  // may leave blank rows between the command's output and what follows, but it never prints
  // over the command's output, wherever it stopped.
  void before_command();
  void after_command(const platform::ConsoleFacts* told);

  // The fatal error report's wait for one key.
  void wait_for_key() { console_.wait_for_key(); }

  // Program end: the console's modes back, the cursor at the start of the line below the last
  // output.
  void restore();

  // Where the next character goes; a column of W+1 means the row is full.
  platform::Position position() const { return pos_; }

 private:
  // Takes a change of the screen: printing goes on where the terminal's cursor is now.
  void look_again();
  // Printing goes on at `left`, where the cursor was left, or below everything when unknown.
  void go_on_at(std::optional<platform::Position> left);
  int width() const { return console_.width(); }
  int height() const { return console_.height(); }

  platform::Console& console_;
  platform::Position pos_;
};

}  // namespace common
