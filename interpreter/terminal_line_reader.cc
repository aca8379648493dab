#include "interpreter/terminal_line_reader.h"

#include <optional>

#include "interpreter/line_edit.h"
#include "interpreter/messages.h"
#include "platform/console/key_decoder.h"
#include "platform/console/line_display.h"
#include "platform/console/raw_terminal.h"

namespace interpreter {
namespace {

// How long the rest of an escape sequence may take to follow its ESC before the ESC counts as
// the Esc key alone.
constexpr int kSequenceWaitMs = 50;

// The prompt's last line, shown again when the line is.
std::string_view last_line(std::string_view prompt) {
  const std::size_t end = prompt.rfind('\n');
  return end == std::string_view::npos ? prompt : prompt.substr(end + 1);
}

// The columns of the prompt's last line: neither the bytes that continue a UTF-8 character nor
// the escape sequences that PROMPT's $E begins (colours, say) take one.
std::size_t columns_of(std::string_view line) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      for (i += 2; i < line.size() && (line[i] < 0x40 || line[i] > 0x7e);) ++i;
    } else if (line[i] != '\x1b' && !platform::continues_character(line[i])) {
      ++count;
    }
  }
  return count;
}

// The column the line starts in after `prompt` on a terminal `width` wide. A prompt that ends
// in the last column gets a line end of its own, so the line starts in the first.
std::size_t prompt_columns(std::string_view prompt, std::size_t width, std::string* shown) {
  const std::size_t columns = columns_of(last_line(prompt));
  *shown = prompt;
  if (columns > 0 && columns % width == 0) *shown += "\r\n";
  return columns % width;
}

// The next key from `typed_ahead` and what the terminal sends: nothing at the end of the input,
// and nothing with *resumed set when the process was stopped and continued meanwhile.
std::optional<platform::KeyPress> next_key(platform::RawTerminal* raw,
                                           const platform::ControlKeys& controls,
                                           std::string* typed_ahead, bool* resumed) {
  *resumed = false;
  while (true) {
    const platform::KeyPress press = platform::decode_key(*typed_ahead, controls);
    if (press.key != platform::Key::kIncomplete) return press;
    char buffer[64];
    std::size_t got = 0;
    const int wait = typed_ahead->empty() ? -1 : kSequenceWaitMs;
    switch (raw->read(buffer, sizeof buffer, wait, &got)) {
      case platform::RawTerminal::Read::kBytes:
        typed_ahead->append(buffer, got);
        break;
      case platform::RawTerminal::Read::kResumed:
        *resumed = true;
        return std::nullopt;
      case platform::RawTerminal::Read::kEnded:
        return std::nullopt;
      case platform::RawTerminal::Read::kTimedOut:
        // An ESC alone is the Esc key; a sequence cut short is dropped.
        return *typed_ahead == "\x1b"
                   ? platform::escape_alone()
                   : platform::KeyPress{platform::Key::kIgnored, 0, typed_ahead->size()};
    }
  }
}

}  // namespace

CommandLineReader::Result TerminalLineReader::read_command_line(std::string_view prompt,
                                                                std::string* line) {
  platform::RawTerminal raw(fd_);
  if (!raw.ok()) return PlainLineReader(plain_, streams_).read_command_line(prompt, line);
  const platform::ControlKeys controls = raw.controls();
  LineEdit edit(&history_);
  std::optional<platform::LineDisplay> display;
  // Shows the prompt and the line as it stands, from the cursor's place at a row's start.
  const auto show_all = [&](std::string_view with_prompt) {
    const int width = streams_->screen_size().columns;
    std::string shown;
    const std::size_t start = prompt_columns(with_prompt, static_cast<std::size_t>(width), &shown);
    display.emplace(width, static_cast<int>(start));
    streams_->write_out(shown + display->show(edit.text(), edit.cursor()));
  };
  show_all(prompt);
  while (true) {
    bool resumed = false;
    const std::optional<platform::KeyPress> press =
        next_key(&raw, controls, &typed_ahead_, &resumed);
    if (resumed) {
      show_all(last_line(prompt));
      continue;
    }
    if (!press) return Result::kEnded;
    typed_ahead_.erase(0, press->used);
    switch (press->key) {
      case platform::Key::kEnter:
        streams_->write_out(display->to_end() + "\r\n");
        *line = edit.text();
        if (!line->empty()) history_.push_back(*line);
        return Result::kLine;
      case platform::Key::kInterrupt:
        streams_->write_out(display->to_end() + std::string(msg::kInterruptMark) + "\r\n");
        return Result::kInterrupted;
      case platform::Key::kEndOfInput:
        if (edit.text().empty()) return Result::kEnded;
        break;
      case platform::Key::kSuspend:
        streams_->write_out(display->to_end() + std::string(msg::kSuspendMark) + "\r\n");
        raw.stop_process();
        show_all(last_line(prompt));
        break;
      default:
        edit.apply(*press);
        streams_->write_out(display->show(edit.text(), edit.cursor()));
        break;
    }
  }
}

}  // namespace interpreter
