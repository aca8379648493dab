#include "interpreter/terminal_line_reader.h"

#include <optional>

#include "interpreter/line_edit.h"
#include "interpreter/messages.h"
#include "platform/console/key_decoder.h"
#include "platform/console/line_display.h"
#include "platform/console/raw_terminal.h"
#include "platform/console/terminal_input.h"
#include "platform/signals/run_signals.h"

namespace interpreter {
namespace {

// How long the rest of an escape sequence may take to follow its ESC before the ESC counts as
// the Esc key alone.
constexpr int kSequenceWaitMs = 50;

// The columns that what stands before a line on its row takes: neither the bytes that continue
// a UTF-8 character nor the escape sequences that PROMPT's $E begins (colours, say) take one.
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

// The next key from `typed_ahead` and what the terminal sends: nothing at the end of the input,
// and nothing with *resumed set when the process was stopped and continued meanwhile. A caught
// SIGINT, also one noted before the wait, comes as Ctrl-C that used no byte.
std::optional<platform::KeyPress> next_key(platform::RawTerminal* raw,
                                           const platform::ControlKeys& controls,
                                           std::string* typed_ahead, bool* resumed) {
  *resumed = false;
  while (true) {
    // Before any key typed ahead: those were typed before the Ctrl-C.
    if (platform::interrupt_noted()) return platform::KeyPress{platform::Key::kInterrupt, 0, 0};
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
      case platform::RawTerminal::Read::kInterrupted:
        break;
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

void CursorRow::note(std::string_view text) {
  const std::size_t end = text.find_last_of("\r\n");
  if (end == std::string_view::npos) {
    text_ += text;
  } else {
    text_.assign(text.substr(end + 1));
  }
}

CommandLineReader::Result TerminalLineReader::read_command_line(std::string_view prompt,
                                                                std::string* line) {
  platform::RawTerminal raw(fd_);
  if (!raw.ok()) return PlainLineReader(plain_, streams_).read_command_line(prompt, line);
  // Shown only now, in the raw mode: keys typed once it is there are not echoed by the terminal.
  streams_->write_out(prompt);
  const Result result = edit_line(&raw, history_, OnInterrupt::kGiveUpLine, line);
  if (result == Result::kLine && !line->empty()) history_.push_back(*line);
  return result;
}

bool TerminalLineReader::read_line(std::string* line) {
  // The command is given up already: nothing more is shown or read for it.
  if (platform::interrupt_noted()) return false;
  platform::RawTerminal raw(fd_);
  if (!raw.ok()) return plain_->read_line(line);
  return edit_line(&raw, {}, OnInterrupt::kSignalJob, line) == Result::kLine;
}

bool TerminalLineReader::read_key() {
  if (platform::interrupt_noted()) return false;
  platform::RawTerminal raw(fd_);
  if (!raw.ok()) return plain_->read_key();
  const platform::ControlKeys controls = controls_ = raw.controls();
  while (true) {
    bool resumed = false;
    const std::optional<platform::KeyPress> press =
        next_key(&raw, controls, &typed_ahead_, &resumed);
    if (resumed) continue;
    if (!press) return false;
    typed_ahead_.erase(0, press->used);
    switch (press->key) {
      case platform::Key::kInterrupt:
        if (interrupt_command(&raw, press->used > 0)) return false;
        break;
      case platform::Key::kSuspend:
        raw.stop_process();
        break;
      default:
        return true;
    }
  }
}

bool TerminalLineReader::interrupted() {
  if (!platform::interrupt_noted()) take_typed_interrupt();
  return platform::interrupt_noted();
}

void TerminalLineReader::take_typed_interrupt() {
  const std::size_t at = typed_ahead_.find(controls_.interrupt);
  if (controls_.interrupt == '\0' || at == std::string::npos) return;
  typed_ahead_.erase(0, at + 1);
  streams_->write_out(msg::kInterruptMark);
  showed_interrupt_ = true;
  platform::interrupt_job();
  // Ignored by the job: the key did nothing but show itself.
  if (!platform::interrupt_noted()) showed_interrupt_ = false;
}

std::string TerminalLineReader::take_interrupt() {
  std::string text = "\r\n";
  if (!showed_interrupt_ && platform::interrupt_noted()) {
    // The terminal took Ctrl-C as a signal while a command ran, and dropped what was typed
    // before it; what this queue holds was typed before it too.
    typed_ahead_.clear();
    if (!platform::echoes_interrupt(fd_)) text = std::string(msg::kInterruptMark) + text;
  }
  showed_interrupt_ = false;
  platform::forget_interrupt();
  return text;
}

bool TerminalLineReader::interrupt_command(platform::RawTerminal* raw, bool as_key) {
  // A signal came without the key: the terminal showed it, if it shows one (take_interrupt).
  if (!as_key) return true;
  streams_->write_out(msg::kInterruptMark);
  showed_interrupt_ = true;
  raw->interrupt_job();
  if (platform::interrupt_noted()) return true;
  // The job ignores SIGINT: the key did nothing but show itself, as at the terminal.
  showed_interrupt_ = false;
  return false;
}

CommandLineReader::Result TerminalLineReader::edit_line(platform::RawTerminal* raw,
                                                        const std::vector<std::string>& history,
                                                        OnInterrupt on_interrupt,
                                                        std::string* line) {
  const platform::ControlKeys controls = controls_ = raw->controls();
  // What stands before the line on its row: the prompt's last line, or the question.
  const std::string before = row_->text();
  LineEdit edit(&history);
  std::optional<platform::LineDisplay> display;
  // Shows the line as it stands, after `before` (written again when `again`). A row that is
  // full already gets a line end of its own, so the line starts in the first column.
  const auto show_all = [&](bool again) {
    const std::size_t width = static_cast<std::size_t>(streams_->screen_size().columns);
    const std::size_t columns = columns_of(before);
    std::string shown = again ? before : std::string();
    if (columns > 0 && columns % width == 0) shown += "\r\n";
    display.emplace(static_cast<int>(width), static_cast<int>(columns % width));
    streams_->write_out(shown + display->show(edit.text(), edit.cursor()));
  };
  show_all(false);
  while (true) {
    bool resumed = false;
    const std::optional<platform::KeyPress> press =
        next_key(raw, controls, &typed_ahead_, &resumed);
    if (resumed) {
      show_all(true);
      continue;
    }
    if (!press) return Result::kEnded;
    typed_ahead_.erase(0, press->used);
    switch (press->key) {
      case platform::Key::kEnter:
        streams_->write_out(display->to_end() + "\r\n");
        *line = edit.text();
        return Result::kLine;
      case platform::Key::kInterrupt:
        streams_->write_out(display->to_end());
        if (on_interrupt == OnInterrupt::kSignalJob) {
          if (interrupt_command(raw, press->used > 0)) return Result::kInterrupted;
          streams_->write_out("\r\n");
          show_all(true);
          break;
        }
        // Forgotten first: output stops while a Ctrl-C is noted.
        platform::forget_interrupt();
        streams_->write_out(std::string(msg::kInterruptMark) + "\r\n");
        return Result::kInterrupted;
      case platform::Key::kEndOfInput:
        if (edit.text().empty()) return Result::kEnded;
        break;
      case platform::Key::kSuspend:
        streams_->write_out(display->to_end() + std::string(msg::kSuspendMark) + "\r\n");
        raw->stop_process();
        show_all(true);
        break;
      default:
        edit.apply(*press);
        streams_->write_out(display->show(edit.text(), edit.cursor()));
        break;
    }
  }
}

}  // namespace interpreter
