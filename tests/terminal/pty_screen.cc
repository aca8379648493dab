/*
 * Runs a program under a pseudo-terminal and rebuilds its screen by feeding what it writes into
 * libvterm. Output moves only when pump() runs, which the waits do through wait_until(), so the
 * screen, scrollback and transcript stand still between waits. libvterm calls back from within
 * that feeding to save scrolled-off rows, note the cursor's visibility and answer the program's
 * queries. A second group of waits reads /proc to learn which system call the program sleeps in.
 * start() comes first, since the other steps need its master descriptor and pid.
 */
#include "tests/terminal/pty_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace terminal_test {
namespace {

using Clock = std::chrono::steady_clock;

// Gives one byte per cell, so an index into the text is also a column: an empty cell becomes a
// blank and a character outside ASCII a '?'. Only a cell's first code point counts.
std::string cells_text(int cols, const VTermScreenCell* cells) {
  std::string text;
  for (int c = 0; c < cols; ++c) {
    uint32_t ch = cells[c].chars[0];
    text += ch == 0 ? ' ' : ch < 0x80 ? static_cast<char>(ch) : '?';
  }
  return text;
}

std::string first_line_of(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

std::string trim_right(std::string text) {
  // With nothing but blanks the search gives npos, and npos + 1 wraps to 0, so the whole text
  // goes. "ab  " finds index 1 and is cut from 2.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

PtyScreen::PtyScreen(int rows, int cols) : rows_(rows), cols_(cols) {
  vterm_ = vterm_new(rows, cols);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &PtyScreen::on_output, this);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm keeps the pointer to this table, so it must outlive the screen. All instances share
  // it, and the `this` passed beside it tells them apart.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks set{};
    set.settermprop = &PtyScreen::on_termprop;
    set.sb_pushline = &PtyScreen::on_pushline;
    return set;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

PtyScreen::~PtyScreen() {
  // An empty status_ means the child has not been reaped, so the pid still belongs to it. Once
  // reaped, the number could name another process.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vterm_);
}

void PtyScreen::start(const std::string& program, const std::vector<std::string>& args,
                      const std::string& dir, const std::vector<std::string>& env) {
  winsize size{};
  if (tell_size_) {
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(cols_);
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // The child leaves with _exit so that the test's exit handlers and buffered streams don't run
    // a second time. 126 means the setup failed, 127 that the program could not be executed.
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (!input_.empty()) {
      // Opened after chdir, so a relative path counts from `dir`.
      int input = open(input_.c_str(), O_RDONLY);
      if (input < 0 || dup2(input, STDIN_FILENO) < 0) _exit(126);
      close(input);
    }
    if (term_.empty()) {
      unsetenv("TERM");
    } else {
      setenv("TERM", term_.c_str(), 1);
    }
    // putenv keeps the pointer itself, and the strings last until execv. A "TERM=..." entry here
    // wins over term_.
    for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
    execv(program.c_str(), argv.data());
    _exit(127);
  }
}

std::string PtyScreen::row(int r) const {
  std::vector<VTermScreenCell> cells(cols_);
  for (int c = 0; c < cols_; ++c) vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cells[c]);
  return cells_text(cols_, cells.data());
}

std::string PtyScreen::dump() const {
  std::string text;
  for (int r = 1; r <= rows_; ++r) text += "|" + row(r) + "|\n";
  return text;
}

Cell PtyScreen::cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return {pos.row + 1, pos.col + 1};
}

termios PtyScreen::modes() const {
  termios modes{};
  tcgetattr(master_, &modes);
  return modes;
}

bool PtyScreen::wait_until(const std::function<bool()>& done, milliseconds patience) {
  const Clock::time_point deadline = Clock::now() + patience;
  // The condition is tested before the clock, so one that already holds succeeds even with no
  // patience. The short pump also lets conditions that don't depend on output be tested again.
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    pump(milliseconds(10));
  }
  return true;
}

bool PtyScreen::wait_for_text(std::string_view text, milliseconds patience) {
  // The search runs over dump(), borders included: "|after " matches only at a row's first column,
  // and text wrapped onto a second row is not found whole.
  return wait_until([&] { return dump().find(text) != std::string::npos; }, patience);
}

void PtyScreen::take_output() {
  std::size_t before;
  do {
    before = transcript_.size();
    pump(milliseconds(0));
  } while (transcript_.size() != before);
}

void PtyScreen::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t done = write(master_, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
}

std::optional<int> PtyScreen::wait_exit(milliseconds patience) {
  // The output is drained to its end before the child is reaped, so the transcript is complete.
  // Each of the two stages has the full patience.
  if (!wait_until([&] { return ended_; }, patience)) return std::nullopt;
  const Clock::time_point deadline = Clock::now() + patience;
  while (!status_ && Clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
    } else {
      std::this_thread::sleep_for(milliseconds(5));
    }
  }
  return status_;
}

int PtyScreen::on_pushline(int cols, const VTermScreenCell* cells, void* self) {
  static_cast<PtyScreen*>(self)->scrollback_.push_back(trim_right(cells_text(cols, cells)));
  return 1;
}

int PtyScreen::on_termprop(VTermProp prop, VTermValue* value, void* self) {
  if (prop == VTERM_PROP_CURSORVISIBLE) {
    static_cast<PtyScreen*>(self)->cursor_visible_ = value->boolean != 0;
  }
  return 1;
}

void PtyScreen::on_output(const char* bytes, size_t size, void* self) {
  auto* pty = static_cast<PtyScreen*>(self);
  if (!pty->answer_) return;
  const bool hold = !pty->hold_after_.empty() && !pty->released_ &&
                    pty->transcript_.find(pty->hold_after_) != std::string::npos;
  if (hold) {
    pty->held_.append(bytes, size);
  } else {
    pty->send(std::string_view(bytes, size));
  }
}

void PtyScreen::release_replies() {
  // Set for good: the marker stays in the transcript, but later replies go straight out.
  released_ = true;
  send(held_);
  held_.clear();
}

void PtyScreen::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vterm_, rows, cols);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtyScreen::pump(milliseconds wait) {
  if (ended_) {
    // A closed pty makes poll return at once, so sleeping keeps wait_until from spinning.
    std::this_thread::sleep_for(wait);
    return;
  }
  pollfd watch{master_, POLLIN, 0};
  if (poll(&watch, 1, static_cast<int>(wait.count())) <= 0) return;
  char buffer[4096];
  ssize_t got = read(master_, buffer, sizeof buffer);
  if (got < 0 && errno == EINTR) return;
  // After the last holder of the program's side closes it, the master reports EIO.
  if (got <= 0) {
    ended_ = true;
    return;
  }
  // Recorded before the emulator sees it, so on_output finds a marker that came in the same read
  // as the request.
  transcript_.append(buffer, static_cast<std::size_t>(got));
  vterm_input_write(vterm_, buffer, static_cast<std::size_t>(got));
}

std::string PtyScreen::waiting_call() const {
  std::string base = "/proc/" + std::to_string(pid_);
  // The state follows the command name, which is in parentheses.
  std::string stat = first_line_of(base + "/stat");
  // The name may itself hold parentheses, hence the last one. In "12 (a) b) S 1" it is at 8 and
  // the state at 10.
  std::size_t close_paren = stat.rfind(')');
  if (close_paren == std::string::npos || stat.size() < close_paren + 3) return "";
  if (stat[close_paren + 2] != 'S') return "";
  std::string call = first_line_of(base + "/syscall");
  if (!call.empty()) return call;
  // Where /proc/<pid>/syscall is closed to us, the kernel's wait channel still tells.
  return "wchan " + first_line_of(base + "/wchan");
}

bool PtyScreen::wait_blocked_reading(milliseconds patience) {
  // read(0, ...): the system call's number and its first argument.
  const std::string reading = std::to_string(SYS_read) + " 0x0 ";
  auto blocked = [&] {
    std::string call = waiting_call();
    return call.starts_with(reading) || call == "wchan wait_woken" || call == "wchan n_tty_read";
  };
  return wait_until(blocked, patience);
}

bool PtyScreen::wait_for_keys(milliseconds patience) {
  const std::string reading = std::to_string(SYS_read) + " 0x0 ";
  const std::string polling = std::to_string(SYS_ppoll) + " ";
  auto waiting = [&] {
    std::string call = waiting_call();
    if (call.starts_with("wchan ")) {
      return call == "wchan wait_woken" || call == "wchan n_tty_read" ||
             call.find("poll") != std::string::npos;
    }
    return call.starts_with(reading) || call.starts_with(polling);
  };
  return wait_until(waiting, patience);
}

// Doesn't use wait_until, whose pump would empty the pty's buffer and let the program go on.
bool PtyScreen::wait_blocked_writing(milliseconds patience) {
  // The closing blank keeps descriptor 0x1 from matching 0x10.
  const std::string writing = std::to_string(SYS_write) + " 0x1 ";
  const Clock::time_point deadline = Clock::now() + patience;
  while (Clock::now() < deadline) {
    const std::string call = waiting_call();
    if (call.starts_with(writing) || call == "wchan n_tty_write") return true;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return false;
}

bool PtyScreen::wait_pausing(milliseconds patience) {
  auto sleeping = [&] {
    std::string call = waiting_call();
    if (call.starts_with("wchan ")) return call.find("nanosleep") != std::string::npos;
    // The whole number is compared, so 23 is not taken for 230. An unknown call gives "" and
    // matches neither.
    std::string number = call.substr(0, call.find(' '));
#ifdef SYS_nanosleep
    if (number == std::to_string(SYS_nanosleep)) return true;
#endif
    return number == std::to_string(SYS_clock_nanosleep);
  };
  return wait_until(sleeping, patience);
}

}  // namespace terminal_test
