#include "platform/signals/run_signals.h"

#include <signal.h>

#include <atomic>

namespace platform {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The first stop signal to arrive; a lock-free atomic, so a handler may set it.
std::atomic<int> noted_stop{0};
static_assert(std::atomic<int>::is_always_lock_free);

std::atomic<bool> noted_interrupt{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void note_interrupt(int) {
  noted_interrupt = true;
}

void note_stop(int signal_number) {
  int none = 0;
  noted_stop.compare_exchange_strong(none, signal_number);
}

void do_nothing(int) {}

// Catches `signal_number` with `handler` unless it is ignored.
void catch_signal(int signal_number, void (*handler)(int)) {
  struct sigaction old {};
  sigaction(signal_number, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void catch_run_signals() {
  for (int signal_number : kStopSignals) catch_signal(signal_number, note_stop);
  // Caught, not ignored: every program the run starts has them at their defaults again.
  catch_signal(SIGPIPE, do_nothing);
  catch_signal(SIGXFSZ, do_nothing);
}

void ignore_failed_writes() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

int stop_signal() {
  return noted_stop.load();
}

void catch_interrupt() {
  catch_signal(SIGINT, note_interrupt);
}

bool interrupt_noted() {
  return noted_interrupt.load();
}

void forget_interrupt() {
  noted_interrupt = false;
}

void take_default_action(int signal_number) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  struct sigaction previous {};
  sigaction(signal_number, &default_action, &previous);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigset_t mask;
  // Raised first, so that a signal already pending acts once, not twice.
  raise(signal_number);
  sigprocmask(SIG_UNBLOCK, &only, &mask);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  sigaction(signal_number, &previous, nullptr);
}

}  // namespace platform
