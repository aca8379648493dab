// One program run for the benchmark table, timed from its start to its end: redirected (input
// from /dev/null, output into a file) or in a pseudo-terminal that answers cursor reports as a
// terminal does. A redirected run also gives the program's own peak memory.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct RunFigures {
  double seconds = 0;
  // User and system time of the program and of every program it started and waited for.
  double cpu_seconds = 0;
  long own_peak_kib = 0;  // the program's VmHWM, read every few milliseconds while it runs
};

// `argv[0]` is the program's path; `env` is added to this process's environment.
RunFigures run_redirected(const std::vector<std::string>& argv, const std::string& dir,
                          const std::vector<std::string>& env, const std::string& output_path);
// In an 80 by 25 terminal; no memory figures.
RunFigures run_in_terminal(const std::vector<std::string>& argv, const std::string& dir,
                           const std::vector<std::string>& env);

// One start of `argv` as the mean over `count` starts, each the way the utilities start the
// interpreter (vfork, execve, wait) on the CPUs this process may use, its output thrown away;
// no memory figures.
RunFigures mean_start(const std::vector<std::string>& argv, int count);

// Keeps this process, and every program it starts from then on, on the CPU it is on now, as
// the utilities keep each interpreter on theirs; `unpinned` gives the mask of before back for
// as long as it lives.
void pin_to_this_cpu();
class Unpinned {
 public:
  Unpinned();
  ~Unpinned();
  Unpinned(const Unpinned&) = delete;
  Unpinned& operator=(const Unpinned&) = delete;
};

}  // namespace bench
