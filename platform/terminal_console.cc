#include "platform/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kAskCursor = "\x1b[6n";

// The one global: the user's mode of the console in use, for the signal handlers, which can
// reach nothing else. Set while a TerminalConsole has its own mode in force, null otherwise;
// there is one console per program. A lock-free atomic, so a handler may read it.
std::atomic<const TerminalConsole::KeptMode*> kept_mode = nullptr;
static_assert(std::atomic<const TerminalConsole::KeptMode*>::is_always_lock_free);

// Gives the terminal back its user's mode, then lets the signal take its default course: the
// handler was installed with SA_RESETHAND, and the signal raised here is delivered as soon as
// the handler returns.
void give_back_terminal(int signal_number) {
  const TerminalConsole::KeptMode* kept = kept_mode.load();
  if (kept != nullptr) tcsetattr(kept->fd, TCSANOW, &kept->user);
  raise(signal_number);
}

// Reads what is there within `wait_ms` into `buffer`; 0 on timeout or end of input.
ssize_t read_within(int fd, char* buffer, std::size_t size, int wait_ms) {
  pollfd watch{fd, POLLIN, 0};
  int ready = poll(&watch, 1, wait_ms);
  if (ready <= 0) return 0;
  ssize_t got = read(fd, buffer, size);
  return got < 0 ? 0 : got;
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

TerminalConsole::TerminalConsole(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
  winsize size{};
  if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    width_ = size.ws_col;
    height_ = size.ws_row;
  }
  find_terminal();
  if (tty_fd_ < 0) return;
  has_modes_ = true;
  kept_.fd = tty_fd_;
  own_ = kept_.user;
  own_.c_lflag &= ~(ECHO | ICANON);
  own_.c_cc[VMIN] = 1;
  own_.c_cc[VTIME] = 0;
  install_signal_handlers();
  set_mode(own_);
}

TerminalConsole::~TerminalConsole() {
  flush();
  restore_modes();
  if (owned_tty_) close(tty_fd_);
}

void TerminalConsole::clear() {
  out_ += "\x1b[H\x1b[2J";
  cursor_ = Position{1, 1};
  wrap_pending_ = false;
  text_on_last_row_ = false;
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
  put_cursor(at);
  out_ += kShowCursor;
  flush();
  if (has_modes_) set_mode(kept_.user);
  // The command moves the cursor; end_command() learns where it went.
  cursor_.reset();
  text_on_last_row_ = false;
}

std::optional<Position> TerminalConsole::end_command() {
  // Without an answer the command may have left text on row height() as well.
  text_on_last_row_ = true;
  if (!has_modes_) return std::nullopt;
  set_mode(own_);
  out_ += kAskCursor;
  flush();
  cursor_ = read_cursor_report();
  if (!cursor_) return std::nullopt;
  cursor_->row = std::clamp(cursor_->row, 1, height_);
  cursor_->col = std::clamp(cursor_->col, 1, width_);
  // In column W the terminal may be holding a wrap; placing the cursor again is always safe.
  wrap_pending_ = cursor_->col == width_;
  text_on_last_row_ = cursor_->row == height_ && cursor_->col > 1;
  return cursor_;
}

void TerminalConsole::wait_for_key() {
  flush();
  std::this_thread::sleep_for(std::chrono::milliseconds(kKeyPauseMs));
  tcflush(in_fd_, TCIFLUSH);
  char key = 0;
  ssize_t got;
  do {
    got = read(in_fd_, &key, 1);
  } while (got < 0 && errno == EINTR);
  if (got != 1 || key != '\x1b') return;
  // A function or arrow key: its remaining bytes follow at once.
  char rest[16];
  while (read_within(in_fd_, rest, sizeof rest, 50) > 0) {
  }
}

void TerminalConsole::restore(Position next) {
  if (restored_) return;
  put_cursor({std::clamp(next.row, 1, height_), std::clamp(next.col, 1, width_)});
  out_ += kShowCursor;
  flush();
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

void TerminalConsole::find_terminal() {
  if (tcgetattr(in_fd_, &kept_.user) == 0) {
    tty_fd_ = in_fd_;
    return;
  }
  // Input comes from elsewhere, yet the user still sits at the terminal the output goes to,
  // if that is the controlling terminal: a cursor request made on another terminal would be
  // answered there.
  if (tcgetsid(out_fd_) != getsid(0)) return;
  int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (tty < 0) return;
  if (tcgetattr(tty, &kept_.user) != 0) {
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

void TerminalConsole::install_signal_handlers() {
  kept_mode = &kept_;
  struct sigaction action {};
  action.sa_handler = give_back_terminal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) {
    sigaction(kSignals[i], nullptr, &old_actions_[i]);
    // A signal the user's shell ignores (a run under nohup) stays ignored.
    if (old_actions_[i].sa_handler == SIG_IGN) continue;
    sigaction(kSignals[i], &action, nullptr);
  }
}

void TerminalConsole::restore_modes() {
  if (restored_) return;
  restored_ = true;
  if (!has_modes_) return;
  set_mode(kept_.user);
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &old_actions_[i], nullptr);
  kept_mode = nullptr;
}

std::optional<Position> TerminalConsole::read_cursor_report() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kReplyWaitMs);
  CursorReportParser parser;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    // One byte at a time, so that nothing after the report is taken from the keyboard.
    char byte;
    if (read_within(tty_fd_, &byte, 1, static_cast<int>(left.count())) == 1 && parser.take(byte)) {
      return parser.position();
    }
  }
}

}  // namespace platform
