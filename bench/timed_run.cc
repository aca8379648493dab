/*
 * Starts programs, waits for their end and fills a RunFigures from the steady clock and the
 * kernel's resource usage. A redirected run gets its CPU time from wait4 for that one child; the
 * terminal run and the mean of many starts subtract two readings of the running total for all
 * children collected so far. A step that fails its check throws std::runtime_error. Pinning rests
 * on two variables that pin_to_this_cpu fills and Unpinned reads to lift the pinning and restore
 * it.
 */
#include "bench/timed_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/host/program_start.h"
#include "tests/terminal/pty_screen.h"

extern char** environ;

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// This process's environment with `extra` added ("NAME=value" each; these win).
std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text(*entry);
    bool replaced = false;
    for (const std::string& e : extra) {
      // The compared prefix includes the "=", so an extra "PATH=/x" replaces "PATH=/bin" but
      // leaves "PATHEXT=a" alone.
      replaced = replaced || text.starts_with(e.substr(0, e.find('=') + 1));
    }
    if (!replaced) entries.push_back(text);
  }
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

// The pointers lead into the strings' own storage, so `texts` must outlive the list and stay
// unchanged while it is in use. The closing null marks the end of the list for the exec call.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> list;
  for (std::string& text : texts) list.push_back(text.data());
  list.push_back(nullptr);
  return list;
}

// The VmHWM line of /proc/<pid>/status, or 0 once the process is gone.
long high_water_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // atol skips the blanks after the six characters of "VmHWM:" and stops at the unit, so "VmHWM:
    // 1234 kB" gives 1234.
    if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
  }
  return 0;
}

double cpu_seconds(const rusage& usage) {
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The CPU time of the children this process has waited for so far.
double children_cpu_seconds() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  return cpu_seconds(usage);
}

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

cpu_set_t mask_before_pinning;
// -1 means nothing has been pinned; mask_before_pinning is worth restoring only once this is 0 or
// more.
int pinned_cpu = -1;

void keep_on_pinned_cpu() {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(pinned_cpu, &one);
  check(::sched_setaffinity(0, sizeof one, &one) == 0, "sched_setaffinity");
}

}  // namespace

RunFigures run_redirected(const std::vector<std::string>& argv, const std::string& dir,
                          const std::vector<std::string>& env, const std::string& output_path) {
  std::vector<std::string> args = argv;
  std::vector<std::string> entries = environment_with(env);
  std::vector<char*> arg_list = pointers(args);
  std::vector<char*> env_list = pointers(entries);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these actions out in order: a relative output path is taken from `dir`, and
  // descriptor 1 must be open on the file before 2 becomes a copy of it.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);

  RunFigures figures;
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  int started =
      posix_spawn(&pid, args[0].c_str(), &actions, nullptr, arg_list.data(), env_list.data());
  posix_spawn_file_actions_destroy(&actions);
  check(started == 0, "a program of the benchmark can't be started");
  // The descriptor turns readable when the program ends. The ended child keeps its pid until wait4
  // collects it, so the /proc lookups by pid can't meet another process.
  const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  check(ended >= 0, "pidfd_open");
  pollfd watch{ended, POLLIN, 0};
  // poll gives 0 after 5 ms without an end, and each such timeout takes one sample. A program that
  // ends before the first timeout leaves own_peak_kib at 0.
  while (::poll(&watch, 1, 5) == 0) {
    // Once the program has let go of its memory, as it ends, there is nothing left to read.
    figures.own_peak_kib = std::max(figures.own_peak_kib, high_water_kib(pid));
  }
  int status = 0;
  rusage usage{};
  check(::wait4(pid, &status, 0, &usage) == pid, "wait4");
  figures.seconds = seconds_since(start);
  ::close(ended);
  check(WIFEXITED(status) && WEXITSTATUS(status) == 0, "a program of the benchmark failed");
  figures.cpu_seconds = cpu_seconds(usage);
  return figures;
}

RunFigures run_in_terminal(const std::vector<std::string>& argv, const std::string& dir,
                           const std::vector<std::string>& env) {
  constexpr std::chrono::minutes kPatience{30};
  terminal_test::PtyScreen screen(25, 80);
  RunFigures figures;
  const double cpu_before = children_cpu_seconds();
  const Clock::time_point start = Clock::now();
  screen.start(argv[0], {argv.begin() + 1, argv.end()}, dir, env);
  check(screen.wait_until([&] { return screen.ended(); }, kPatience), "a terminal run hung");
  figures.seconds = seconds_since(start);
  std::optional<int> status = screen.wait_exit(kPatience);
  check(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0,
        "a program of the benchmark failed in the terminal");
  // The kernel adds a child to this total only once it has been waited for, so the second reading
  // has to follow wait_exit.
  figures.cpu_seconds = children_cpu_seconds() - cpu_before;
  return figures;
}

RunFigures mean_start(const std::vector<std::string>& argv, int count) {
  std::vector<std::string> args = argv;
  std::vector<char*> arg_list = pointers(args);
  sigset_t none;
  sigemptyset(&none);
  // The started program inherits this process's output: /dev/null for the block.
  const int saved_out = ::dup(STDOUT_FILENO);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  check(saved_out >= 0 && null >= 0 && ::dup2(null, STDOUT_FILENO) >= 0, "/dev/null");
  ::close(null);
  const double cpu_before = children_cpu_seconds();
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < count; ++i) {
    pid_t pid = 0;
    check(platform::start_program(args[0].c_str(), arg_list.data(), environ, none, none, &pid) ==
              platform::Error::kNone,
          "a program of the benchmark can't be started");
    ::waitpid(pid, nullptr, 0);
  }
  RunFigures figures;
  // `count` is the divisor and must be above 0: 200 starts taking 2 s together give 0.01 s.
  figures.seconds = seconds_since(start) / count;
  figures.cpu_seconds = (children_cpu_seconds() - cpu_before) / count;
  ::dup2(saved_out, STDOUT_FILENO);
  ::close(saved_out);
  return figures;
}

void pin_to_this_cpu() {
  // The mask is saved before it is narrowed. A second call would save the single-CPU mask, leaving
  // Unpinned nothing wider to give back.
  check(::sched_getaffinity(0, sizeof mask_before_pinning, &mask_before_pinning) == 0,
        "sched_getaffinity");
  pinned_cpu = ::sched_getcpu();
  check(pinned_cpu >= 0, "sched_getcpu");
  keep_on_pinned_cpu();
}

Unpinned::Unpinned() {
  if (pinned_cpu >= 0)
    (void)::sched_setaffinity(0, sizeof mask_before_pinning, &mask_before_pinning);
}

// Returns to the CPU pinned first, not the one the process happens to be on now.
Unpinned::~Unpinned() {
  if (pinned_cpu >= 0) keep_on_pinned_cpu();
}

}  // namespace bench
