// The console on a real terminal, driven with plain VT escape sequences. Main creates it only
// when standard output is a terminal; with TERM=dumb or unset it has no screen (console.h).
//
// While the program prints, the terminal is in the program's own mode: no echo, no line
// editing (Ctrl-C still reaches the program, output processing stays on). Around a command, at
// the end and while the program is stopped (Ctrl-Z) the user's mode, noted at construction, is
// in force; on SIGCONT the program's own mode comes back and the screen counts as changed.
//
// The cursor is asked for ("ESC [6n") only when a command may have moved it and no typed key
// waits to be read: the reply arrives behind such keys, and reading it would take them from
// whoever reads the terminal next. A terminal that has left one request unanswered is not asked
// again in the run; should the run end soon after, its reply is awaited once more, up to twice
// the reply wait after the request, before the terminal is given back, so that the shell never
// reads it.
//
// Scrolling goes through the terminal's own line feed at the last row, never through a scroll
// region, so that lines leaving the top reach the terminal's scrollback.
#pragma once

#include <signal.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/console.h"

namespace platform {

// How long the console waits for the terminal.
struct ConsoleWaits {
  std::chrono::milliseconds reply{200};      // for the answer to a cursor request
  std::chrono::milliseconds key_pause{400};  // before the fatal report's key is read
};

class TerminalConsole final : public Console {
 public:
  // Notes the size of the terminal on `out_fd` and the user's mode of the terminal it talks
  // to, then switches to the program's own mode. Prints nothing. That terminal is `in_fd`; when
  // `in_fd` is not a terminal (input from a file) it is the controlling terminal, opened for
  // the run, provided it is the very terminal on `out_fd`. Without either the modes are left
  // alone and the cursor is never asked for (the answer could not be read).
  explicit TerminalConsole(ConsoleWaits waits = {}, int in_fd = 0, int out_fd = 1);
  // Puts the user's mode and the signal handlers back if restore() has not; the cursor stays.
  // Closes the controlling terminal if it was opened.
  ~TerminalConsole() override;

  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  bool has_screen() const override { return has_screen_; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  bool screen_changed() override;
  // Waits up to the reply wait for the answer; other bytes that arrive first (keys typed in
  // that moment) are dropped.
  std::optional<Position> find_cursor() override;

  // "Clear screen and home": the scrollback is kept.
  void clear() override;
  // Positions the cursor only when the terminal's cursor is not already at `at`.
  void write_at(Position at, std::string_view text) override;
  // A line feed on the last row: the whole screen moves up and row 1 goes to the scrollback.
  // Row height() is blank then, since the program never prints there. When text may stand on
  // row height() (a command left the cursor there past column 1, or where it is is unknown),
  // that text has come up into row height()-1, so this scrolls once more: the text stays in
  // the printing area and row height()-1 is blank, as for any other scroll.
  void scroll_up() override;

  void begin_command(Position at) override;
  // What the interpreter told holds unless keys were typed during the command (the terminal
  // echoed them) or the screen changed meanwhile; then the terminal is asked, as it is for an
  // interpreter that told nothing, and only a terminal that can't answer leaves the facts to
  // say where plain lines went.
  std::optional<Position> end_command(const ConsoleFacts* told) override;

  // Waits for a late reply first, so that it is not taken for the key; then pauses, drops
  // keys typed ahead and blocks for one key. The rest of an escape sequence that the key sends
  // is read too, so it does not reach the shell.
  void wait_for_key() override;

  // Idempotent: the second and later calls do nothing.
  void restore(Position next) override;

 private:
  // Places the cursor at `at` unless it is there already; put_cursor() always does.
  void move_to(Position at);
  void put_cursor(Position at);
  void flush();
  void read_size();
  // The terminal to switch and ask, see tty_fd_.
  void find_terminal();
  void set_mode(const termios& mode);
  void take_own_mode();
  void give_user_mode();
  void install_signal_handlers();
  void restore_modes();
  // Bytes typed and not yet read.
  int pending_input() const;
  using Clock = std::chrono::steady_clock;
  // Waits until `deadline` at most.
  std::optional<Position> read_cursor_report(Clock::time_point deadline);
  // Reads the reply to the one request left unanswered, if any.
  void settle_reply();
  // The terminal's cursor is at `at`, or unknown.
  void take_position(std::optional<Position> at);

  const ConsoleWaits waits_;
  int in_fd_;
  int out_fd_;
  const bool has_screen_;
  // The terminal whose modes are switched and that answers the cursor request: in_fd_, the
  // controlling terminal (then owned_tty_), or -1 for none.
  int tty_fd_ = -1;
  bool owned_tty_ = false;
  int width_ = 80;
  int height_ = 25;
  bool has_modes_ = false;  // there is a terminal to talk to: the modes are ours to switch
  termios user_{};
  termios own_{};
  // What SIGWINCH, SIGTSTP and SIGCONT did before the console took them.
  struct sigaction old_actions_[3] = {};
  bool restored_ = false;
  // The terminal has answered every request so far: it may be asked.
  bool asks_ = false;
  bool reply_outstanding_ = false;
  Clock::time_point asked_at_;

  std::string out_;  // bytes not yet written to out_fd_
  // Where the terminal's cursor is; nothing when unknown.
  std::optional<Position> cursor_;
  // The last write ended in column width(): the terminal's wrap is pending, so the cursor
  // must be placed explicitly before anything else is written.
  bool wrap_pending_ = false;
  // Text may stand on row height().
  bool text_on_last_row_ = false;
  // Where the running command started, and the typed bytes waiting then.
  Position command_start_;
  int pending_before_ = 0;
};

}  // namespace platform
