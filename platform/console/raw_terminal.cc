#include "platform/console/raw_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/console/terminal_input.h"
#include "platform/signals/run_signals.h"

namespace platform {
namespace {

// Caught while the editor waits: they arrive only inside ppoll, where they are let through.
constexpr int kCaught[] = {SIGTSTP, SIGCONT, SIGTERM, SIGHUP, SIGQUIT};  // SIGTSTP first

std::atomic<int> noted_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void note_signal(int signal_number) {
  noted_signal.store(signal_number);
}

sigset_t caught_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kCaught) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

RawTerminal::RawTerminal(int fd) : fd_(fd) {
  if (tcgetattr(fd_, &user_) != 0) return;
  signals_taken_ = true;
  raw_ = user_;
  raw_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw_.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR);
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  const sigset_t caught = caught_set();
  sigprocmask(SIG_BLOCK, &caught, &old_mask_);
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kCaught); ++i) {
    sigaction(kCaught[i], nullptr, &old_actions_[i]);
    // A signal the user's shell ignores (a run under nohup) stays ignored.
    if (old_actions_[i].sa_handler != SIG_IGN) sigaction(kCaught[i], &action, nullptr);
  }
  ok_ = tcsetattr(fd_, TCSADRAIN, &raw_) == 0;
}

RawTerminal::~RawTerminal() {
  if (ok_) give_back();
  if (!signals_taken_) return;
  for (std::size_t i = 0; i < std::size(kCaught); ++i) {
    sigaction(kCaught[i], &old_actions_[i], nullptr);
  }
  sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
}

ControlKeys RawTerminal::controls() const {
  return {static_cast<char>(user_.c_cc[VINTR]), static_cast<char>(user_.c_cc[VSUSP]),
          static_cast<char>(user_.c_cc[VEOF]), static_cast<char>(user_.c_cc[VERASE])};
}

void RawTerminal::take() {
  tcsetattr(fd_, TCSADRAIN, &raw_);
}

void RawTerminal::give_back() {
  tcsetattr(fd_, TCSADRAIN, &user_);
}

RawTerminal::Read RawTerminal::read(char* buffer, std::size_t size, int wait_ms, std::size_t* got) {
  *got = 0;
  pollfd watch{fd_, POLLIN, 0};
  timespec wait{wait_ms / 1000, (wait_ms % 1000) * 1'000'000L};
  while (true) {
    const int ready = ppoll(&watch, 1, wait_ms < 0 ? nullptr : &wait, &old_mask_);
    if (ready < 0 && errno == EINTR) {
      if (handle_noted(noted_signal.exchange(0))) return Read::kResumed;
      if (interrupt_noted()) return Read::kInterrupted;
      continue;
    }
    if (ready < 0) return Read::kEnded;
    if (ready == 0) return Read::kTimedOut;
    const ssize_t n = ::read(fd_, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Read::kEnded;
    *got = static_cast<std::size_t>(n);
    return Read::kBytes;
  }
}

void RawTerminal::interrupt_job() {
  give_back();
  platform::interrupt_job();
  take();
}

void RawTerminal::stop_process() {
  // A job that ignores SIGTSTP is not stopped by Ctrl-Z either.
  if (old_actions_[0].sa_handler == SIG_IGN) return;
  // The whole job stops, as the terminal stops it when Ctrl-Z is a signal.
  kill(0, SIGTSTP);
  stop_here();
}

// Stops the process by SIGTSTP's default action (the signal may be pending already), the user's
// modes on the terminal meanwhile; once continued, the SIGCONT that continued it is taken too.
void RawTerminal::stop_here() {
  give_back();
  take_default_action(SIGTSTP);
  sigset_t cont;
  sigemptyset(&cont);
  sigaddset(&cont, SIGCONT);
  const timespec now{};
  while (sigtimedwait(&cont, nullptr, &now) == SIGCONT) {
  }
  noted_signal.store(0);
  take();
}

bool RawTerminal::handle_noted(int signal_number) {
  switch (signal_number) {
    case SIGTSTP:
      // Sent to this process alone: only it stops.
      stop_here();
      return true;
    case SIGCONT:
      // Stopped by a signal that can't be caught: whoever continued it may have changed the
      // modes meanwhile.
      take();
      return true;
    case SIGTERM:
    case SIGHUP:
    case SIGQUIT: {
      give_back();
      take_default_action(signal_number);
      return false;  // not reached
    }
    default:
      return false;
  }
}

}  // namespace platform
