// The console on a real terminal, driven with plain VT escape sequences. Main creates it only
// when standard output is a terminal.
//
// While the program prints, the terminal is in the program's own mode: no echo, no line
// editing (Ctrl-C still ends the run, output processing stays on). Around a command and at the
// end the user's mode, noted at construction, is back in force; a SIGINT, SIGTERM or SIGHUP
// puts it back too before the signal ends the run, so the terminal is never left without echo.
//
// Scrolling goes through the terminal's own line feed at the last row, never through a scroll
// region, so that lines leaving the top reach the terminal's scrollback.
#pragma once

#include <signal.h>
#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace platform {

class TerminalConsole final : public Console {
 public:
  // Notes the size of the terminal on `out_fd` and the user's mode of the terminal it talks
  // to, then switches to the program's own mode. Prints nothing. That terminal is `in_fd`; when
  // `in_fd` is not a terminal (input from a file) it is the controlling terminal, opened for
  // the run, provided it is the very terminal on `out_fd`. Without either the modes are left
  // alone and end_command() never asks for the cursor (it could not read the answer).
  explicit TerminalConsole(int in_fd = 0, int out_fd = 1);
  // Puts the user's mode and the signal handlers back if restore() has not; the cursor stays.
  // Closes the controlling terminal if it was opened.
  ~TerminalConsole() override;

  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  int width() const override { return width_; }
  int height() const override { return height_; }

  // "Clear screen and home": the scrollback is kept.
  void clear() override;
  // Positions the cursor only when the terminal's cursor is not already at `at`.
  void write_at(Position at, std::string_view text) override;
  // A line feed on the last row: the whole screen moves up and row 1 goes to the scrollback.
  // Row height() is blank then, since the program never prints there. When the last command
  // left text on row height() (end_command() reported the cursor there past column 1, or could
  // not tell where it is), that text has come up into row height()-1, so this scrolls once
  // more: the command's text stays in the printing area and row height()-1 is blank, as for
  // any other scroll.
  void scroll_up() override;

  void begin_command(Position at) override;
  // Asks for the cursor ("ESC [6n") and waits up to kReplyWait for the answer; other bytes
  // that arrive first (keys typed during the command) are dropped.
  std::optional<Position> end_command() override;

  // Pauses kKeyPause, drops keys typed ahead, then blocks for one key. The rest of an escape
  // sequence that the key sends is read too, so it does not reach the shell.
  void wait_for_key() override;

  // Idempotent: the second and later calls do nothing.
  void restore(Position next) override;

  static constexpr int kReplyWaitMs = 200;
  static constexpr int kKeyPauseMs = 400;

  // The user's mode and the terminal it belongs to: what a signal handler needs to give the
  // terminal back (see kept_mode in the .cc).
  struct KeptMode {
    int fd = -1;
    termios user{};
  };

 private:
  // Places the cursor at `at` unless it is there already; put_cursor() always does.
  void move_to(Position at);
  void put_cursor(Position at);
  void flush();
  // The terminal to switch and ask, see tty_fd_.
  void find_terminal();
  void set_mode(const termios& mode);
  void install_signal_handlers();
  void restore_modes();
  std::optional<Position> read_cursor_report();

  int in_fd_;
  int out_fd_;
  // The terminal whose modes are switched and that answers the cursor request: in_fd_, the
  // controlling terminal (then owned_tty_), or -1 for none.
  int tty_fd_ = -1;
  bool owned_tty_ = false;
  int width_ = 80;
  int height_ = 25;
  bool has_modes_ = false;  // there is a terminal to talk to: the modes are ours to switch
  KeptMode kept_;
  termios own_{};
  struct sigaction old_actions_[3] = {};
  bool restored_ = false;

  std::string out_;  // bytes not yet written to out_fd_
  // Where the terminal's cursor is; nothing when unknown (after a command without an answer).
  std::optional<Position> cursor_;
  // The last write ended in column width(): the terminal's wrap is pending, so the cursor
  // must be placed explicitly before anything else is written.
  bool wrap_pending_ = false;
  // The last command left text on row height().
  bool text_on_last_row_ = false;
};

}  // namespace platform
