#include "platform/console/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "platform/console/screen_codes.h"
#include "platform/console/terminal_input.h"
#include "platform/signals/run_signals.h"

namespace platform {
namespace {

constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kAskCursor = "\x1b[6n";

// What the signal handlers share with the console in use, which they can reach no other way:
// the one global of the console (there is one per program). Its modes are set before `active`
// and read only after it; the flags are lock-free atomics, so a handler may use them.
struct SignalShared {
  std::atomic<bool> active{false};
  int fd = -1;
  termios user{};
  termios own{};
  // The program's own mode is meant to be in force (it is not while a command runs).
  std::atomic<bool> own_in_force{false};
  // The screen changed under the program: a new size, or a stop during which others printed.
  std::atomic<bool> changed{false};
};
SignalShared shared;
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr int kHandledSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};

void on_resize(int) {
  shared.changed = true;
}

// Going on after a stop: the program's own mode again, if it was in force and the program is
// in the terminal's foreground (from the background, setting a mode would stop it once more).
void take_own_mode_again() {
  if (shared.active && shared.own_in_force && tcgetpgrp(shared.fd) == getpgrp()) {
    tcsetattr(shared.fd, TCSANOW, &shared.own);
  }
  shared.changed = true;
}

void on_continue(int) {
  int saved_errno = errno;
  take_own_mode_again();
  errno = saved_errno;
}

// Ctrl-Z: the user's mode while stopped, then the stop itself by the default action (which
// the system skips for a process group that no shell controls).
void on_stop(int signal_number) {
  int saved_errno = errno;
  if (shared.active) tcsetattr(shared.fd, TCSANOW, &shared.user);
  take_default_action(signal_number);
  take_own_mode_again();
  errno = saved_errno;
}

// Reads what is there within `wait_ms` into `buffer`; 0 on timeout or end of input.
ssize_t read_within(int fd, char* buffer, std::size_t size, int wait_ms) {
  pollfd watch{fd, POLLIN, 0};
  int ready = poll(&watch, 1, wait_ms);
  if (ready <= 0) return 0;
  ssize_t got = read(fd, buffer, size);
  return got < 0 ? 0 : got;
}

// Sleeps for `pause`, cut short by a stop signal; false when one came.
bool pause_unless_stopped(std::chrono::milliseconds pause) {
  if (stop_signal() != 0) return false;
  timespec left{static_cast<time_t>(pause.count() / 1000),
                static_cast<long>(pause.count() % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0) {
    if (errno != EINTR || stop_signal() != 0) return stop_signal() == 0;
  }
  return true;
}

// Where plain output that `facts` describes, written from `start`, left the cursor of a
// terminal `width` columns wide and `height` rows high; nothing when a line may have wrapped.
// A character in the last column leaves the cursor there, waiting for the next character
// before it moves to the next row.
std::optional<Position> cursor_after(const ConsoleFacts& facts, Position start, int width,
                                     int height) {
  if (facts.line_ends > 0 && start.col - 1 + facts.longest_line > width) return std::nullopt;
  const int first_col = facts.line_ends == 0 ? start.col : 1;
  const int filled = first_col - 1 + facts.last_line_length;
  int rows = facts.line_ends;
  int col = 1;
  if (filled > 0) {
    rows += (filled - 1) / width;
    col = std::min((filled - 1) % width + 2, width);
  }
  return Position{std::min(start.row + rows, height), col};
}

// Picks "ESC [ row ; col R" out of a stream of bytes, dropping everything else.
class CursorReportParser {
 public:
  // Takes one byte; true when it completed a report.
  bool take(char byte) {
    if (byte == '\x1b') return start();
    switch (stage_) {
      case Stage::kEscape:
        stage_ = byte == '[' ? Stage::kRow : Stage::kIdle;
        break;
      case Stage::kRow:
        if (byte == ';' && digits_ > 0) return next_number(Stage::kCol);
        return digit(byte, &row_);
      case Stage::kCol:
        if (byte == 'R' && digits_ > 0) return true;
        return digit(byte, &col_);
      case Stage::kIdle:
        break;
    }
    return false;
  }
  Position position() const { return {row_, col_}; }

 private:
  enum class Stage { kIdle, kEscape, kRow, kCol };

  bool start() {
    stage_ = Stage::kEscape;
    row_ = col_ = digits_ = 0;
    return false;
  }
  bool next_number(Stage stage) {
    stage_ = stage;
    digits_ = 0;
    return false;
  }
  bool digit(char byte, int* value) {
    if (byte < '0' || byte > '9' || digits_ >= 5) {
      stage_ = Stage::kIdle;
      return false;
    }
    *value = *value * 10 + (byte - '0');
    ++digits_;
    return false;
  }

  Stage stage_ = Stage::kIdle;
  int row_ = 0;
  int col_ = 0;
  int digits_ = 0;
};

}  // namespace

TerminalConsole::TerminalConsole(ConsoleWaits waits, int in_fd, int out_fd)
    : waits_(waits), in_fd_(in_fd), out_fd_(out_fd), has_screen_(takes_escape_sequences()) {
  read_size();
  find_terminal();
  if (tty_fd_ >= 0) {
    has_modes_ = true;
    asks_ = has_screen_;
    own_ = user_;
    own_.c_lflag &= ~(ECHO | ICANON);
    own_.c_cc[VMIN] = 1;
    own_.c_cc[VTIME] = 0;
  }
  install_signal_handlers();
  if (has_modes_) take_own_mode();
}

TerminalConsole::~TerminalConsole() {
  flush();
  restore_modes();
  if (owned_tty_) close(tty_fd_);
}

bool TerminalConsole::screen_changed() {
  if (!shared.changed.exchange(false)) return false;
  read_size();
  take_position(std::nullopt);
  return true;
}

std::optional<Position> TerminalConsole::find_cursor() {
  if (!asks_ || pending_input() > 0) return std::nullopt;
  out_ += kAskCursor;
  flush();
  asked_at_ = Clock::now();
  std::optional<Position> reply = read_cursor_report(asked_at_ + waits_.reply);
  if (!reply) {
    // Not asked again: every later wait would be as long and as vain.
    asks_ = false;
    reply_outstanding_ = true;
    return std::nullopt;
  }
  Position at{std::clamp(reply->row, 1, height_), std::clamp(reply->col, 1, width_)};
  take_position(at);
  return at;
}

void TerminalConsole::clear() {
  out_ += kClearScreen;
  take_position(Position{1, 1});
  flush();
}

void TerminalConsole::write_at(Position at, std::string_view text) {
  if (text.empty()) return;
  move_to(at);
  out_ += text;
  int after = at.col + static_cast<int>(text.size());
  wrap_pending_ = after > width_;
  cursor_ = Position{at.row, std::min(after, width_)};
  flush();
}

void TerminalConsole::scroll_up() {
  move_to({height_, 1});
  out_.append(text_on_last_row_ ? 2 : 1, '\n');
  text_on_last_row_ = false;
  flush();
}

void TerminalConsole::begin_command(Position at) {
  if (has_screen_) {
    put_cursor(at);
    out_ += kShowCursor;
  }
  flush();
  command_start_ = at;
  if (has_modes_) {
    pending_before_ = pending_input();
    give_user_mode();
  }
  // The command moves the cursor; end_command() learns where it went.
  take_position(std::nullopt);
}

std::optional<Position> TerminalConsole::end_command(const ConsoleFacts* told) {
  if (has_modes_) take_own_mode();
  // In the user's mode the terminal echoed what was typed; the bytes now waiting tell.
  const bool typed = has_modes_ && pending_input() != pending_before_;
  const bool changed = screen_changed();
  if (!has_screen_) return std::nullopt;
  const bool told_holds = told != nullptr && !typed && !changed;
  if (told_holds && !told->wrote()) {
    take_position(command_start_);
    return command_start_;
  }
  std::optional<Position> at = find_cursor();
  if (!at && told_holds && told->plain) at = cursor_after(*told, command_start_, width_, height_);
  take_position(at);
  return at;
}

void TerminalConsole::wait_for_key() {
  flush();
  settle_reply();
  if (!pause_unless_stopped(waits_.key_pause)) return;
  tcflush(in_fd_, TCIFLUSH);
  char key = 0;
  ssize_t got;
  do {
    got = read(in_fd_, &key, 1);
  } while (got < 0 && errno == EINTR && stop_signal() == 0);
  if (got != 1 || key != '\x1b') return;
  // A function or arrow key: its remaining bytes follow at once.
  char rest[16];
  while (read_within(in_fd_, rest, sizeof rest, 50) > 0) {
  }
}

void TerminalConsole::restore(Position next) {
  if (restored_) return;
  if (has_screen_) {
    put_cursor({std::clamp(next.row, 1, height_), std::clamp(next.col, 1, width_)});
    out_ += kShowCursor;
  }
  flush();
  settle_reply();
  restore_modes();
}

void TerminalConsole::move_to(Position at) {
  if (!cursor_ || *cursor_ != at || wrap_pending_) put_cursor(at);
}

void TerminalConsole::put_cursor(Position at) {
  out_ += "\x1b[" + std::to_string(at.row) + ";" + std::to_string(at.col) + "H";
  cursor_ = at;
  wrap_pending_ = false;
}

void TerminalConsole::flush() {
  std::string_view rest = out_;
  while (!rest.empty()) {
    ssize_t done = write(out_fd_, rest.data(), rest.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) break;  // the terminal is gone: nothing more can be shown
    rest.remove_prefix(static_cast<std::size_t>(done));
  }
  out_.clear();
}

void TerminalConsole::read_size() {
  winsize size{};
  if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    width_ = size.ws_col;
    height_ = size.ws_row;
  }
}

void TerminalConsole::find_terminal() {
  if (tcgetattr(in_fd_, &user_) == 0) {
    tty_fd_ = in_fd_;
    return;
  }
  // Input comes from elsewhere, yet the user still sits at the terminal the output goes to,
  // if that is the controlling terminal: a cursor request made on another terminal would be
  // answered there.
  if (tcgetsid(out_fd_) != getsid(0)) return;
  int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (tty < 0) return;
  if (tcgetattr(tty, &user_) != 0) {
    close(tty);
    return;
  }
  tty_fd_ = tty;
  owned_tty_ = true;
}

void TerminalConsole::set_mode(const termios& mode) {
  while (tcsetattr(tty_fd_, TCSADRAIN, &mode) != 0 && errno == EINTR) {
  }
}

void TerminalConsole::take_own_mode() {
  shared.own_in_force = true;
  set_mode(own_);
}

void TerminalConsole::give_user_mode() {
  shared.own_in_force = false;
  set_mode(user_);
}

void TerminalConsole::install_signal_handlers() {
  if (has_modes_) {
    shared.fd = tty_fd_;
    shared.user = user_;
    shared.own = own_;
    shared.active = true;
  }
  void (*const handlers[])(int) = {on_resize, on_stop, on_continue};
  for (int i = 0; i < 3; ++i) {
    sigaction(kHandledSignals[i], nullptr, &old_actions_[i]);
    // Without a screen a size means nothing; without modes a stop needs nothing of ours.
    const bool needed = kHandledSignals[i] == SIGWINCH ? has_screen_ : has_modes_;
    // A stop the user's shell ignores (no job control) stays ignored.
    if (!needed || old_actions_[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = handlers[i];
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(kHandledSignals[i], &action, nullptr);
  }
}

void TerminalConsole::restore_modes() {
  if (restored_) return;
  restored_ = true;
  if (has_modes_) give_user_mode();
  for (int i = 0; i < 3; ++i) sigaction(kHandledSignals[i], &old_actions_[i], nullptr);
  shared.active = false;
}

int TerminalConsole::pending_input() const {
  int count = 0;
  if (ioctl(tty_fd_, FIONREAD, &count) != 0) return 0;
  return count;
}

std::optional<Position> TerminalConsole::read_cursor_report(Clock::time_point deadline) {
  CursorReportParser parser;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd watch{tty_fd_, POLLIN, 0};
    int ready = poll(&watch, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;  // a stop signal waits for the reply too
    if (ready <= 0) return std::nullopt;
    // One byte at a time, so that nothing after the report is taken from the keyboard.
    char byte;
    ssize_t got = read(tty_fd_, &byte, 1);
    if (got == 1) {
      if (parser.take(byte)) return parser.position();
    } else if (got == 0 || errno != EINTR) {
      return std::nullopt;  // the terminal is gone
    }
  }
}

void TerminalConsole::settle_reply() {
  if (!reply_outstanding_) return;
  reply_outstanding_ = false;
  // Only to take it out of the input. A reply later than this is not told from typed keys,
  // which are left to the next reader.
  (void)read_cursor_report(asked_at_ + 2 * waits_.reply);
}

void TerminalConsole::take_position(std::optional<Position> at) {
  cursor_ = at;
  // In column W the terminal may be holding a wrap; placing the cursor again is always safe.
  wrap_pending_ = at && at->col == width_;
  text_on_last_row_ = !at || (at->row == height_ && at->col > 1);
}

}  // namespace platform
