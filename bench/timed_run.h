// One program run for the benchmark table, timed from its start to its end: redirected (input
// from /dev/null, output into a file) or in a pseudo-terminal that answers cursor reports as a
// terminal does. A redirected run also gives the program's own peak memory and the largest
// peak among it and the programs it started.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct RunFigures {
  double seconds = 0;
  // User and system time of the program and of every program it started and waited for.
  double cpu_seconds = 0;
  long own_peak_kib = 0;      // the program's VmHWM, read every few milliseconds while it runs
  long largest_peak_kib = 0;  // ru_maxrss: the program or the largest of its children
};

// `argv[0]` is the program's path; `env` is added to this process's environment.
RunFigures run_redirected(const std::vector<std::string>& argv, const std::string& dir,
                          const std::vector<std::string>& env, const std::string& output_path);
// In an 80 by 25 terminal; no memory figures.
RunFigures run_in_terminal(const std::vector<std::string>& argv, const std::string& dir,
                           const std::vector<std::string>& env);

// One start of `program` (no arguments) as the mean over `count` starts, each the way the
// utilities start the interpreter; no memory figures.
RunFigures mean_start(const std::string& program, int count);

}  // namespace bench
