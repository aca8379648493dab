#include "common/screen.h"

#include <algorithm>

namespace common {

Screen::Screen(platform::Console& console) : console_(console) {}

void Screen::clear() {
  (void)console_.screen_changed();  // the size is taken; where the cursor was no longer matters
  console_.clear();
  pos_ = {1, 1};
}

void Screen::write_text(std::string_view text) {
  look_again();
  int room = width() - pos_.col + 1;
  if (static_cast<int>(text.size()) > room && pos_.col != 1) end_line();
  while (!text.empty()) {
    if (pos_.col > width()) end_line();
    std::size_t piece = std::min<std::size_t>(text.size(), width() - pos_.col + 1);
    console_.write_at(pos_, text.substr(0, piece));
    pos_.col += static_cast<int>(piece);
    text.remove_prefix(piece);
  }
}

void Screen::end_line() {
  look_again();
  pos_.col = 1;
  if (pos_.row >= height() - 1) {
    console_.scroll_up();
    pos_.row = height() - 1;
  } else {
    ++pos_.row;
  }
}

void Screen::before_command() {
  look_again();
  // A full row has no column W+1 on the screen; the cursor waits in column W.
  console_.begin_command({pos_.row, std::min(pos_.col, width())});
}

void Screen::after_command(const platform::ConsoleFacts* told) {
  go_on_at(console_.end_command(told));
}

void Screen::restore() {
  look_again();
  platform::Position next = pos_;
  if (next.col != 1) next = {pos_.row + 1, 1};
  console_.restore(next);
}

void Screen::look_again() {
  if (console_.screen_changed()) go_on_at(console_.find_cursor());
}

void Screen::go_on_at(std::optional<platform::Position> left) {
  if (!left) {
    // Where the output of others stopped is unknown, and it may have gone on for many rows:
    // never go back up over it (see the header).
    pos_.row = height() - 1;
    end_line();
    return;
  }
  pos_.col = std::clamp(left->col, 1, width());
  pos_.row = std::max(left->row, 1);
  if (pos_.row >= height()) {
    // Left on the last row, outside the printing area: scroll so printing goes on in row H-1.
    pos_.row = height() - 1;
    end_line();
  }
}

}  // namespace common
