/*
 * Asks the system afresh on each call and keeps no state between calls. Reading a key changes the
 * terminal's mode for one byte, then puts the noted mode back.
 */
#include "platform/console/terminal_input.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/signals/run_signals.h"

namespace platform {
namespace {

// A read broken off by a signal starts again unless interrupt_noted() holds; end of input gives 0
// bytes and so false.
bool read_byte(int fd) {
  char byte = 0;
  ssize_t got = 0;
  do {
    got = ::read(fd, &byte, 1);
  } while (got < 0 && errno == EINTR && !platform::interrupt_noted());
  return got == 1;
}

}  // namespace

bool is_terminal(int fd) {
  return ::isatty(fd) == 1;
}

bool takes_escape_sequences() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

int terminal_rows(int fd) {
  winsize size{};
  // A call that succeeds but reports zero rows also falls back to 25.
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
  return 25;
}

int terminal_columns(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

bool read_key(int fd) {
  termios user{};
  if (::tcgetattr(fd, &user) != 0) return read_byte(fd);
  termios raw = user;
  // ISIG is left as found, so Ctrl-C can still raise its signal during the wait.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &raw);
  const bool got = read_byte(fd);
  ::tcsetattr(fd, TCSANOW, &user);
  return got;
}

void interrupt_job() {
  ::kill(0, SIGINT);
}

bool echoes_interrupt(int fd) {
  termios modes{};
  if (::tcgetattr(fd, &modes) != 0) return false;
  const tcflag_t all = ISIG | ECHO | ECHOCTL;
  return (modes.c_lflag & all) == all;
}

}  // namespace platform
