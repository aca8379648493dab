#include "interpreter/pager.h"

#include <algorithm>
#include <string>

#include "platform/console/key_decoder.h"

namespace interpreter {
namespace {

constexpr std::size_t kTabStop = 8;

// The rows the screen keeps for text between two pauses: one is the prompt's.
std::size_t page_rows(const ScreenSize& screen) {
  return static_cast<std::size_t>(std::max(1, screen.rows - 1));
}

}  // namespace

std::size_t screen_rows_of(std::string_view line, int columns) {
  std::size_t used = 0;
  for (char c : line) {
    if (c == '\t') {
      used += kTabStop - used % kTabStop;
    } else if (!platform::continues_character(c)) {
      ++used;
    }
  }
  const std::size_t width = static_cast<std::size_t>(std::max(1, columns));
  return std::max<std::size_t>(1, (used + width - 1) / width);
}

Pager::Pager(PauseStyle style, bool paging, Session* session, CommandOutput* output)
    : style_(style),
      paging_(paging && output->console != nullptr),
      session_(session),
      output_(output) {
  if (paging_) screen_ = output_->console->screen_size();
}

bool Pager::make_room(std::string_view line) {
  if (!paging_ || rows_used_ == 0) return false;
  if (rows_used_ + screen_rows_of(line, screen_.columns) <= page_rows(screen_)) return false;
  pause();
  return true;
}

void Pager::write_line(std::string_view line) {
  output_->out_line(line);
  if (paging_) rows_used_ += screen_rows_of(line, screen_.columns);
}

void Pager::page_line(std::string_view line) {
  make_room(line);
  write_line(line);
}

void Pager::page_text(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    page_line(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

void Pager::pause() {
  output_->out += style_.prompt;
  output_->show_so_far();
  // The keys come from the user's own input, also when a pipe or "<" feeds the command.
  paging_ = session_->keyboard->read_key();
  if (style_.blanked) {
    output_->out += "\r" + std::string(style_.prompt.size(), ' ') + "\r";
  } else {
    output_->out += kLineEnd;
  }
  rows_used_ = 0;
  // The window may have been resized during the wait.
  if (paging_) screen_ = output_->console->screen_size();
}

}  // namespace interpreter
