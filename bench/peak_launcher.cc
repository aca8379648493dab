// Starts one program and reports its own peak resident memory (ru_maxrss in KiB). A program
// started straight from a large process can't show it: at execve the kernel seeds the figure
// with the resident size of the address space the program replaced, so that it reads at least
// its starter's size. Built static and started small, the launcher forks from its own few
// pages, below any program worth measuring.
//
//   peak_launcher PROGRAM [ARG...]   runs PROGRAM with its arguments;
//   BENCH_PEAK_PROGRAM=PROGRAM       runs PROGRAM with the launcher's own arguments, argv[0]
//                                    too, so that the launcher can stand as COMSPEC for it.
//
// The environment and every descriptor pass on unchanged (a utility hands its interpreter
// descriptors and variables that must arrive as they were), and the program's exit status, or
// the signal that ended it, becomes the launcher's own. The peak goes as one line to the end
// of the file BENCH_PEAK_FILE names, or to standard error without it; a peak that can't be
// written fails the launcher, lest a run go by with a figure missing.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kCannotRecord = 125;
constexpr int kCannotStart = 127;

bool record(long kib) {
  const char* file = getenv("BENCH_PEAK_FILE");
  if (file == nullptr) return dprintf(STDERR_FILENO, "peak: %ld KiB\n", kib) > 0;
  char line[32];
  const int length = snprintf(line, sizeof line, "%ld\n", kib);
  const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  // One write, so that a line is never split.
  bool written = fd >= 0 && write(fd, line, length) == length;
  written = fd >= 0 && close(fd) == 0 && written;
  if (!written) dprintf(STDERR_FILENO, "peak_launcher: %s: %s\n", file, strerror(errno));
  return written;
}

// Ends the launcher as `status` ended the program.
[[noreturn]] void end_as(int status) {
  if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
  const int signal = WTERMSIG(status);
  // The program has dumped its core already, if it was to.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigaction(signal, &default_action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = getenv("BENCH_PEAK_PROGRAM");
  char** args = argv;
  if (program == nullptr) {
    if (argc < 2) {
      dprintf(STDERR_FILENO,
              "usage: %s PROGRAM [ARG...]\n"
              "  or as COMSPEC with BENCH_PEAK_PROGRAM=PROGRAM; the peak in KiB goes to\n"
              "  BENCH_PEAK_FILE, or to standard error without it.\n",
              argv[0]);
      return 2;
    }
    program = argv[1];
    args = argv + 1;
  }
  // While the program runs, a Ctrl-C or Ctrl-\ is for it to take, as a shell leaves it to its
  // command; the program gets the handling the launcher was started with.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction interrupt_before {};
  struct sigaction quit_before {};
  sigaction(SIGINT, &ignore, &interrupt_before);
  sigaction(SIGQUIT, &ignore, &quit_before);
  const pid_t pid = fork();
  if (pid == 0) {
    sigaction(SIGINT, &interrupt_before, nullptr);
    sigaction(SIGQUIT, &quit_before, nullptr);
    execve(program, args, environ);
    dprintf(STDERR_FILENO, "peak_launcher: can't start %s: %s\n", program, strerror(errno));
    _exit(kCannotStart);
  }
  if (pid < 0) {
    dprintf(STDERR_FILENO, "peak_launcher: fork: %s\n", strerror(errno));
    return kCannotStart;
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      dprintf(STDERR_FILENO, "peak_launcher: wait4: %s\n", strerror(errno));
      return kCannotStart;
    }
  }
  if (!record(usage.ru_maxrss)) return kCannotRecord;
  end_as(status);
}
