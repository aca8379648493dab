#include "platform/host/program_start.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// What the child needs, in the memory it shares with the parent until execve.
struct ChildStart {
  const char* path;
  char* const* argv;
  char* const* envp;
  const sigset_t* to_default;
  volatile int exec_errno;  // set by the child when execve fails
};

// Runs in the child of vfork: only system calls, nothing that touches the parent's state but
// `exec_errno`.
[[noreturn]] void become_program(ChildStart* start) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(start->to_default, signal) == 1) ::sigaction(signal, &default_action, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(start->path, start->argv, start->envp);
  start->exec_errno = errno;
  ::_exit(127);
}

void reap(pid_t pid) {
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

sigset_t signals_ignored() {
  sigset_t ignored;
  sigemptyset(&ignored);
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) {
      sigaddset(&ignored, signal);
    }
  }
  return ignored;
}

sigset_t signals_changed(const sigset_t& ignored_at_start) {
  sigset_t changed;
  sigemptyset(&changed);
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_DFL) continue;
    if (action.sa_handler != SIG_IGN || sigismember(&ignored_at_start, signal) != 1) {
      sigaddset(&changed, signal);
    }
  }
  return changed;
}

Error start_program(const char* path, char* const argv[], char* const envp[],
                    const sigset_t& to_default, const sigset_t& held, pid_t* pid,
                    sigset_t* mask_before) {
  ChildStart start{path, argv, envp, &to_default, 0};
  // Blocked, a signal waits for the child's own handling or for the parent to unblock it.
  sigset_t all;
  sigset_t saved;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &saved);
  const pid_t child = ::vfork();
  if (child == 0) become_program(&start);
  const int start_errno = child < 0 ? errno : start.exec_errno;
  sigset_t after;
  sigorset(&after, &saved, &held);
  ::pthread_sigmask(SIG_SETMASK, &after, nullptr);
  if (mask_before != nullptr) *mask_before = saved;
  if (child > 0 && start_errno != 0) reap(child);
  if (start_errno != 0) {
    errno = start_errno;  // for whoever reports the failure to the user
    return error_from_errno(start_errno, FileStep::kStartProgram);
  }
  *pid = child;
  return Error::kNone;
}

}  // namespace platform
