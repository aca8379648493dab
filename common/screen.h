// The print rules on the text screen: a print position in the printing area, rows 1 to H-1,
// with W and H as the console reports them when the Screen is made. The last row is never
// printed on.
#pragma once

#include <string_view>

#include "platform/console.h"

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
  // where the command left the cursor after (see screen.cc for the cases). When the console
  // cannot tell where that is, the command's output is taken to have reached the bottom of the
  // printing area: the area scrolls once and printing goes on in column 1 of row H-1. That
  // may leave blank rows between the command's output and what follows, but it never prints
  // over the command's output, wherever it stopped.
  void before_command();
  void after_command();

  // The fatal error report's wait for one key.
  void wait_for_key() { console_.wait_for_key(); }

  // Program end: the console's modes back, the cursor at the start of the line below the last
  // output.
  void restore();

  // Where the next character goes; a column of W+1 means the row is full.
  platform::Position position() const { return pos_; }

 private:
  platform::Console& console_;
  const int width_;
  const int height_;
  platform::Position pos_;
};

}  // namespace common
