// A Console for the unit tests: a grid of characters with the calls that matter recorded.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace common {

class FakeConsole : public platform::Console {
 public:
  FakeConsole(int width, int height);

  // Where each command's cursor is said to be left; nothing when the queue is empty.
  std::deque<std::optional<platform::Position>> command_ends;

  std::vector<platform::Position> command_starts;
  int scrolls = 0;
  int key_waits = 0;
  std::optional<platform::Position> restored_at;
  bool wrote_outside = false;  // a write_at that broke its contract

  int width() const override { return width_; }
  int height() const override { return height_; }
  void clear() override;
  void write_at(platform::Position at, std::string_view text) override;
  void scroll_up() override;
  void begin_command(platform::Position at) override { command_starts.push_back(at); }
  std::optional<platform::Position> end_command() override;
  void wait_for_key() override { ++key_waits; }
  void restore(platform::Position next) override { restored_at = next; }

  // Row `row` (from 1) without its trailing blanks.
  std::string row_text(int row) const;

 private:
  int width_;
  int height_;
  std::vector<std::string> rows_;
};

}  // namespace common
