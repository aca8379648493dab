// A Console for the unit tests: a grid of characters with the calls that matter recorded.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/console.h"

namespace test_support {

class FakeConsole : public platform::Console {
 public:
  FakeConsole(int width, int height);

  bool screen = true;  // has_screen()
  // Where each command's cursor is said to be left; nothing when the queue is empty.
  std::deque<std::optional<platform::Position>> command_ends;
  // What each command's interpreter told, as end_command() got it.
  std::vector<std::optional<platform::ConsoleFacts>> told;

  std::vector<platform::Position> command_starts;
  int scrolls = 0;
  int key_waits = 0;
  std::optional<platform::Position> restored_at;
  bool wrote_outside = false;  // a write_at that broke its contract

  // The window takes a new size; the cursor is then said to be at `cursor`. The grid keeps
  // what fits.
  void resize(int width, int height, std::optional<platform::Position> cursor);

  bool has_screen() const override { return screen; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  bool screen_changed() override;
  std::optional<platform::Position> find_cursor() override { return found_; }
  void clear() override;
  void write_at(platform::Position at, std::string_view text) override;
  void scroll_up() override;
  void begin_command(platform::Position at) override { command_starts.push_back(at); }
  std::optional<platform::Position> end_command(const platform::ConsoleFacts* facts) override;
  void wait_for_key() override { ++key_waits; }
  void restore(platform::Position next) override { restored_at = next; }

  // Row `row` (from 1) without its trailing blanks.
  std::string row_text(int row) const;

 private:
  int width_;
  int height_;
  std::vector<std::string> rows_;
  bool changed_ = false;
  std::optional<platform::Position> found_;
};

}  // namespace test_support
