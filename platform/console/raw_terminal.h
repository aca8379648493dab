// The terminal in the mode the line editor reads keys in: no echo, no line buffering, and no
// signal from a key (Ctrl-C and Ctrl-Z come as keys). The user's modes come back when this ends,
// while the process is stopped, and before it ends by SIGTERM, SIGHUP or SIGQUIT.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>

#include "platform/console/key_decoder.h"

namespace platform {

class RawTerminal {
 public:
  // Takes the terminal on `fd`; ok() is false when its modes can't be read or set, and then
  // nothing changed.
  explicit RawTerminal(int fd);
  ~RawTerminal();
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  bool ok() const { return ok_; }
  // The user's control characters.
  ControlKeys controls() const;

  enum class Read { kBytes, kTimedOut, kResumed, kInterrupted, kEnded };
  // Reads what the terminal has, waiting up to `wait_ms` (-1: as long as it takes). kResumed
  // after the process was stopped and continued: what was on the screen may be gone.
  // kInterrupted when a caught SIGINT came meanwhile (run_signals.h). kEnded at the end of the
  // input or on a failure.
  Read read(char* buffer, std::size_t size, int wait_ms, std::size_t* got);

  // Ctrl-C read as a key does what the terminal does with it as a signal: SIGINT to the whole
  // job, with the user's modes while it acts, so that a job that does not catch it ends with
  // the terminal as the user had it.
  void interrupt_job();

  // Stops the job as Ctrl-Z would, with the user's modes while it is stopped; nothing when the
  // job ignores SIGTSTP.
  void stop_process();

 private:
  void take();
  void give_back();
  void stop_here();
  // Acts on a signal noted while waiting; true when the process was stopped and continued.
  bool handle_noted(int signal_number);

  int fd_;
  bool ok_ = false;
  bool signals_taken_ = false;  // the handlers and the mask below are to be put back
  termios user_{};
  termios raw_{};
  sigset_t old_mask_{};
  struct sigaction old_actions_[5]{};
};

}  // namespace platform
