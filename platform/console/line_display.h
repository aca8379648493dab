// What the terminal is sent to show a command line being edited after its prompt: the line
// drawn again from its start with each change, wrapped over as many rows as it needs, and the
// cursor put back in its place by relative moves, so the screen may scroll under it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class LineDisplay {
 public:
  // On a terminal `width` columns wide, the line begins at column `start` (from 0) of the row
  // the cursor is on, right after the prompt.
  LineDisplay(int width, int start);

  // The bytes that show `text` with the cursor before its byte `cursor`, in place of what was
  // shown before. Every byte counts as a column but those that continue a UTF-8 character; a
  // control character is shown as "^" and its letter, in two.
  std::string show(std::string_view text, std::size_t cursor);
  // The bytes that put the cursor after the end of the line shown last.
  std::string to_end() const;

 private:
  // The moves from the column `from` of the line (from its start) to the column `to`.
  std::string move(std::size_t from, std::size_t to) const;

  std::size_t width_;
  std::size_t start_;
  std::size_t cursor_ = 0;  // the cursor's column in the line as shown
  std::size_t length_ = 0;  // the columns of the line as shown
};

}  // namespace platform
