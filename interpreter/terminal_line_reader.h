// The terminal the user types at, as the interpreter reads it: the prompt's command lines, the
// answers to every question and the pagers' keys all come from one queue of what the terminal
// sent, so that keys typed ahead, also in one burst, reach each reader in the order they were
// typed. A line, the prompt's or an answer, is edited as it is typed (LineEdit): the keys read
// one at a time in the terminal's raw mode, the line shown again after each one; only the
// prompt's lines go into the history. Ctrl-Z stops the job; Ctrl-D on an empty line ends the
// input. Ctrl-C gives the prompt's line up with "^C"; while a command reads, it is the
// terminal's own Ctrl-C (RawTerminal::interrupt_job), which gives the command up where the
// interpreter catches it and ends the interpreter where it does not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "interpreter/prompt_loop.h"
#include "interpreter/streams.h"
#include "platform/console/key_decoder.h"

namespace platform {
class RawTerminal;
}

namespace interpreter {

// What stands on the terminal's cursor row: the text written since the last line end (or CR),
// where a line read after a question begins.
class CursorRow {
 public:
  // Takes text in the order it reaches the terminal.
  void note(std::string_view text);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class TerminalLineReader final : public CommandLineReader, public Input {
 public:
  // Keys come from the terminal on `fd`; what is shown goes to `streams`' standard output, whose
  // cursor row `row` follows; `plain` reads when the terminal's modes can't be changed.
  TerminalLineReader(int fd, Streams* streams, const CursorRow* row, Input* plain)
      : fd_(fd), streams_(streams), row_(row), plain_(plain) {}

  Result read_command_line(std::string_view prompt, std::string* line) override;

  // An answer, edited after the question that the cursor's row shows.
  bool read_line(std::string* line) override;
  // Any key but Ctrl-C and Ctrl-Z; an escape sequence is one key.
  bool read_key() override;
  bool interrupted() override;
  std::string take_interrupt() override;

 private:
  // Where Ctrl-C leaves a line being edited.
  enum class OnInterrupt { kGiveUpLine, kSignalJob };
  Result edit_line(platform::RawTerminal* raw, const std::vector<std::string>& history,
                   OnInterrupt on_interrupt, std::string* line);
  // Ctrl-C while a command reads, `as_key` when it came as a key rather than as a caught
  // signal: true when it gives the command up.
  bool interrupt_command(platform::RawTerminal* raw, bool as_key);
  // A Ctrl-C typed ahead while a command runs acts as it would typed then: the keys before it
  // are dropped, and "^C" and the signal follow.
  void take_typed_interrupt();

  int fd_;
  Streams* streams_;
  const CursorRow* row_;
  Input* plain_;
  std::vector<std::string> history_;  // every line typed at the prompt, oldest first
  std::string typed_ahead_;           // bytes read beyond the last key
  platform::ControlKeys controls_;    // the user's, as the terminal's modes gave them last
  bool showed_interrupt_ = false;     // "^C" is on the screen for the Ctrl-C noted
};

}  // namespace interpreter
