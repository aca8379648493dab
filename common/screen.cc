#include "common/screen.h"

#include <algorithm>

namespace common {

Screen::Screen(platform::Console& console)
    : console_(console), width_(console.width()), height_(console.height()) {}

void Screen::clear() {
  console_.clear();
  pos_ = {1, 1};
}

void Screen::write_text(std::string_view text) {
  int room = width_ - pos_.col + 1;
  if (static_cast<int>(text.size()) > room && pos_.col != 1) end_line();
  while (!text.empty()) {
    if (pos_.col > width_) end_line();
    std::size_t piece = std::min<std::size_t>(text.size(), width_ - pos_.col + 1);
    console_.write_at(pos_, text.substr(0, piece));
    pos_.col += static_cast<int>(piece);
    text.remove_prefix(piece);
  }
}

void Screen::end_line() {
  pos_.col = 1;
  if (pos_.row >= height_ - 1) {
    console_.scroll_up();
    pos_.row = height_ - 1;
  } else {
    ++pos_.row;
  }
}

void Screen::before_command() {
  // A full row has no column W+1 on the screen; the cursor waits in column W.
  console_.begin_command({pos_.row, std::min(pos_.col, width_)});
}

void Screen::after_command() {
  std::optional<platform::Position> left = console_.end_command();
  if (!left) {
    // Where the command's output stopped is unknown, and it may have gone on for many rows:
    // never go back up over it (see the header).
    pos_.row = height_ - 1;
    end_line();
    return;
  }
  pos_.col = std::clamp(left->col, 1, width_);
  pos_.row = std::max(left->row, 1);
  if (pos_.row >= height_) {
    // Left on the last row, outside the printing area: scroll so printing goes on in row H-1.
    pos_.row = height_ - 1;
    end_line();
  }
}

void Screen::restore() {
  platform::Position next = pos_;
  if (next.col != 1) next = {pos_.row + 1, 1};
  console_.restore(next);
}

}  // namespace common
