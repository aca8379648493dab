// command.com: the DOS command interpreter. "/C <command line>" runs one command line, "/K"
// runs it and goes on at the prompt, which without either reads command lines from standard
// input; "--help" and "--version" only print.
// The current directory comes in from the starting program and is handed back to it at the end,
// with what was written to the console.
#include <unistd.h>

#include <cerrno>

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/builtin/messages.h"
#include "interpreter/interpreter.h"
#include "interpreter/invocation.h"
#include "interpreter/prompt/prompt_loop.h"
#include "interpreter/prompt/terminal_line_reader.h"
#include "platform/console/terminal_input.h"
#include "platform/dos/console_facts.h"
#include "platform/host/handover.h"
#include "platform/signals/run_signals.h"
#include "platform/view/host_fd.h"
#include "platform/view/pause_point.h"

extern char** environ;

namespace {

// Which of the standard descriptors are terminals, asked once at start.
struct Terminals {
  bool in = platform::is_terminal(STDIN_FILENO);
  bool out = platform::is_terminal(STDOUT_FILENO);
  bool err = platform::is_terminal(STDERR_FILENO);
};

// Writes to descriptors 1 and 2, counting what reaches a terminal.
class FdStreams : public interpreter::Streams {
 public:
  explicit FdStreams(const Terminals& terminals)
      : out_is_terminal_(terminals.out), err_is_terminal_(terminals.err) {}

  void write_out(std::string_view text) override {
    write_fd(STDOUT_FILENO, out_is_terminal_, text);
  }
  void write_err(std::string_view text) override {
    write_fd(STDERR_FILENO, err_is_terminal_, text);
  }
  interpreter::ScreenSize screen_size() const override {
    if (!out_is_terminal_) return {};
    return {platform::terminal_rows(STDOUT_FILENO), platform::terminal_columns(STDOUT_FILENO)};
  }

  platform::ConsoleTally& tally() { return tally_; }
  const interpreter::CursorRow& row() const { return row_; }

 private:
  // A closed stream loses the text, as the console would; Ctrl-C by hand cuts it short.
  void write_fd(int fd, bool to_terminal, std::string_view text) {
    if (to_terminal) {
      tally_.note(text);
      row_.note(text);
    }
    while (!text.empty() && !platform::interrupt_noted()) {
      const ssize_t done = ::write(fd, text.data(), text.size());
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(done));
    }
  }

  const bool out_is_terminal_;
  const bool err_is_terminal_;
  platform::ConsoleTally tally_;
  interpreter::CursorRow row_;
};

// Standard input read a byte at a time, so that nothing beyond a line is taken from it.
class FdInput : public interpreter::Input {
 public:
  FdInput(const Terminals& terminals, platform::ConsoleTally* tally)
      : tally_(tally), is_terminal_(terminals.in) {}

  bool read_line(std::string* line) override {
    // The terminal echoes what is typed at it, where the tally can't see.
    if (is_terminal_) tally_->lose_track();
    line->clear();
    char c = 0;
    bool got = false;
    while ((got = read_byte(&c)) && c != '\n') *line += c;
    // A line cut short by Ctrl-C is given up with the command.
    if (platform::interrupt_noted()) return false;
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return got || !line->empty();
  }
  bool read_key() override {
    const bool got = !platform::interrupt_noted() && platform::read_key(STDIN_FILENO);
    return got && !platform::interrupt_noted();
  }
  bool interrupted() override { return platform::interrupt_noted(); }
  std::string take_interrupt() override {
    platform::forget_interrupt();
    // A terminal in its own line mode showed "^C" as the key was pressed.
    if (is_terminal_ && platform::echoes_interrupt(STDIN_FILENO)) return "\r\n";
    return std::string(interpreter::msg::kInterruptMark) + "\r\n";
  }

 private:
  platform::ConsoleTally* tally_;
  const bool is_terminal_;

  static bool read_byte(char* c) {
    while (!platform::interrupt_noted()) {
      const ssize_t got = ::read(STDIN_FILENO, c, 1);
      if (got >= 0) return got == 1;
      if (errno != EINTR) return false;
    }
    return false;
  }
};

// The environment as the interpreter's variables, without the hand-over's own. The entries stay
// where the program's start put them; each start copies only what the variables keep.
std::vector<std::string_view> user_environment() {
  std::size_t count = 0;
  while (environ[count] != nullptr) ++count;
  std::vector<std::string_view> entries;
  entries.reserve(count);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    if (name == platform::kCurrentDirVariable || name == platform::kHandoverFdVariable ||
        name == platform::kNameTableFdVariable) {
      continue;
    }
    entries.push_back(text);
  }
  return entries;
}

// A failed allocation ends the interpreter with "Out of memory" and exit status 1, never an
// abort; a program that started it is handed the failure, so that its run ends with that
// report. Nothing here allocates.
[[noreturn]] void end_out_of_memory() {
  constexpr std::string_view kLine = "\r\n";
  (void)platform::write_all(STDERR_FILENO, interpreter::msg::kOutOfMemory.data(),
                            interpreter::msg::kOutOfMemory.size());
  (void)platform::write_all(STDERR_FILENO, kLine.data(), kLine.size());
  platform::hand_back_failure(platform::Error::kOutOfMemory);
  ::_exit(1);
}

// The prompt's lines and every answer come through the line editor when a user types at a
// terminal that takes escape sequences; otherwise standard input is read line by line.
bool edits_lines(const Terminals& terminals, const interpreter::Surroundings& surroundings) {
  return terminals.in && terminals.out && surroundings.by_hand() &&
         surroundings.terminal_takes_escapes;
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(end_out_of_memory);
  platform::ignore_failed_writes();
  using Kind = interpreter::Invocation::Kind;
  const interpreter::Invocation invocation = interpreter::read_invocation(argc, argv);
  if (invocation.kind != Kind::kPrompt && invocation.kind != Kind::kRunOnce &&
      invocation.kind != Kind::kRunThenPrompt) {
    const interpreter::Answer answer = interpreter::answer_invocation(invocation);
    (void)platform::write_all(STDOUT_FILENO, answer.out.data(), answer.out.size());
    (void)platform::write_all(STDERR_FILENO, answer.err.data(), answer.err.size());
    return answer.status;
  }
  const Terminals terminals;
  FdStreams streams(terminals);
  FdInput input(terminals, &streams.tally());
  const interpreter::Surroundings surroundings{
      .started_by_program = platform::started_by_program(),
      .stdin_is_console = terminals.in,
      .stdout_is_console = terminals.out,
      .terminal_takes_escapes = terminals.out && platform::takes_escape_sequences(),
  };
  platform::Error names_failure;
  const std::unique_ptr<platform::NameTable> names = platform::incoming_name_table(&names_failure);
  // The names of a utility's run hold only through its table: without it nothing runs.
  if (names_failure != platform::Error::kNone) {
    platform::hand_back_failure(names_failure);
    ::_exit(0);
  }
  // The directory handed over may go anywhere before the interpreter looks at it.
  platform::pause_point("start", invocation.text);
  platform::DosDir incoming;
  // The directory the program handed over is no longer the one its path names: a command would
  // act elsewhere than it means.
  if (!platform::incoming_directory(&incoming) && surroundings.started_by_program) {
    platform::hand_back_failure(platform::Error::kPathNotFound);
    ::_exit(0);
  }
  platform::DosView view = platform::DosView::of_working_directory(incoming);
  view.use_name_table(names.get());
  std::optional<interpreter::TerminalLineReader> editor;
  if (edits_lines(terminals, surroundings)) {
    editor.emplace(STDIN_FILENO, &streams, &streams.row(), &input);
  }
  interpreter::Input* keyboard = editor ? static_cast<interpreter::Input*>(&*editor) : &input;
  // At a prompt typed at by hand Ctrl-C gives up the command alone; with /C, and for a
  // utility, it ends the interpreter.
  if (invocation.kind != Kind::kRunOnce && surroundings.by_hand()) {
    platform::catch_interrupt();
  }
  interpreter::Interpreter interp(std::move(view), &streams, keyboard, surroundings,
                                  interpreter::Variables(user_environment()));
  if (invocation.kind != Kind::kPrompt) interp.run(invocation.text);
  if (invocation.kind != Kind::kRunOnce) {
    if (editor) {
      interpreter::run_prompt_loop(&*editor, &interp, &streams);
    } else {
      interpreter::PlainLineReader plain(&input, &streams);
      interpreter::run_prompt_loop(&plain, &interp, &streams);
    }
  }
  // The directory itself goes back only when it is another than the one given.
  const bool moved = !platform::same_path(interp.current(), incoming);
  platform::hand_back(interp.current(), moved ? interp.current_handle() : -1,
                      streams.tally().facts());
  // Everything is written and handed back: nothing is left for the normal end to close or free.
  ::_exit(0);
}
