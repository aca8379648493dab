/*
 * Keeps the screen as height_ strings of width_ characters, which callers address from 1. Writes,
 * scrolls and resizes change that grid, while end_command() records the facts it gets and plays
 * back the queued cursor positions.
 */
#include "tests/support/fake_console.h"

namespace test_support {

FakeConsole::FakeConsole(int width, int height)
    : width_(width), height_(height), rows_(height, std::string(width, ' ')) {}

void FakeConsole::clear() {
  rows_.assign(height_, std::string(width_, ' '));
}

void FakeConsole::write_at(platform::Position at, std::string_view text) {
  // The bottom row takes no writes: with a height of 25, rows 1 to 24 are accepted.
  if (at.row < 1 || at.row > height_ - 1 || at.col < 1 ||
      at.col + static_cast<int>(text.size()) - 1 > width_) {
    wrote_outside = true;
    return;
  }
  rows_[at.row - 1].replace(at.col - 1, text.size(), text);
}

void FakeConsole::scroll_up() {
  ++scrolls;
  rows_.erase(rows_.begin());
  // The erase leaves height_ - 1 rows, so the blank one goes in just above the bottom row, which
  // stays put.
  rows_.insert(rows_.begin() + (height_ - 2), std::string(width_, ' '));
}

void FakeConsole::resize(int width, int height, std::optional<platform::Position> cursor) {
  rows_.resize(height, std::string(width, ' '));
  for (std::string& row : rows_) row.resize(width, ' ');
  width_ = width;
  height_ = height;
  changed_ = true;
  found_ = cursor;
}

// Reports a resize once: asking clears the flag.
bool FakeConsole::screen_changed() {
  bool changed = changed_;
  changed_ = false;
  return changed;
}

std::optional<platform::Position> FakeConsole::end_command(const platform::ConsoleFacts* facts) {
  told.push_back(facts ? std::optional(*facts) : std::nullopt);
  if (command_ends.empty()) return std::nullopt;
  std::optional<platform::Position> left = command_ends.front();
  command_ends.pop_front();
  return left;
}

std::string FakeConsole::row_text(int row) const {
  std::string text = rows_[row - 1];
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace test_support
