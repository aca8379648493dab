#include "platform/console/line_display.h"

#include <algorithm>

#include "platform/console/key_decoder.h"

namespace platform {
namespace {

bool is_control(char c) {
  return static_cast<unsigned char>(c) < 0x20;
}

std::size_t columns(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += is_control(c) ? 2 : continues_character(c) ? 0 : 1;
  return count;
}

// The line as the terminal is to draw it: a control character (F6's Ctrl-Z) as "^Z".
std::string drawn(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (is_control(c)) {
      out += '^';
      out += static_cast<char>(c + '@');
    } else {
      out += c;
    }
  }
  return out;
}

std::string csi(std::size_t count, char final) {
  return "\x1b[" + std::to_string(count) + final;
}

}  // namespace

LineDisplay::LineDisplay(int width, int start)
    : width_(static_cast<std::size_t>(std::max(width, 1))),
      start_(static_cast<std::size_t>(std::max(start, 0)) % width_) {}

std::string LineDisplay::move(std::size_t from, std::size_t to) const {
  const std::size_t from_row = (start_ + from) / width_;
  const std::size_t to_row = (start_ + to) / width_;
  const std::size_t to_col = (start_ + to) % width_;
  std::string out;
  if (to_row < from_row) out += csi(from_row - to_row, 'A');
  if (to_row > from_row) out += csi(to_row - from_row, 'B');
  out += '\r';
  if (to_col > 0) out += csi(to_col, 'C');
  return out;
}

std::string LineDisplay::show(std::string_view text, std::size_t cursor) {
  std::string out = move(cursor_, 0);
  out += drawn(text);
  length_ = columns(text);
  // A line that ends in the last column leaves the cursor waiting to wrap: wrap it now, so
  // the cursor is where the next column would be.
  if (length_ > 0 && (start_ + length_) % width_ == 0) out += "\r\n";
  out += "\x1b[J";
  cursor_ = columns(text.substr(0, cursor));
  out += move(length_, cursor_);
  return out;
}

std::string LineDisplay::to_end() const {
  return move(cursor_, length_);
}

}  // namespace platform
