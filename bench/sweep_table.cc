// The cost of one subdirectory: both utilities over trees of 1,000 and 10,000 subdirectories
// (half of them empty) with three kinds of names, redirected and in a terminal, each as a
// multiple of one start of a bare static program measured in the same run; beside them `find`
// and a shell loop of `cp`, and the peak memory of the utilities and of the interpreter, each
// interpreter's taken in a run of its own through the launcher (peak_launcher.cc), since one
// started from a larger process shows that process's size.
// Everything runs on one CPU, as the utilities run each interpreter on theirs, and the bare
// program starts as they start the interpreter, so that the ratios compare like with like;
// only the utilities built without child placement run where the host puts them.
// Prints Markdown tables on standard output, progress on standard error.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/timed_run.h"
#include "interpreter/commands/listing_layout.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Measures first and prints afterwards: the command line becomes an Options, a Table runs the
// whole matrix of sizes, name kinds and utilities, and its print methods read the stored results.
// Runs timed for cost go through per_subdirectory, which builds a fresh tree, times the command
// between two blocks of bare starts and keeps the median ratio. Results are stored in maps keyed
// by size, or by size and name kind, and the printers look them up with at(), so measure() has to
// finish before print() is called. The scratch directory is shared by all runs, which therefore go
// strictly one after another.
enum class Names { kLower, kUpper, kLong };
const Names kAllNames[] = {Names::kLower, Names::kUpper, Names::kLong};
enum class Utility { kSweeper, kSpreader };
const Utility kUtilities[] = {Utility::kSweeper, Utility::kSpreader};

std::string names_text(Names names) {
  switch (names) {
    case Names::kLower:
      return "lower-case 8.3";
    case Names::kUpper:
      return "upper-case 8.3";
    case Names::kLong:
      return "long names (aliases)";
  }
  return "";
}

// Five digits keep the first two kinds within the eight characters of an 8.3 name up to index
// 99999, as in "dir99999"; index 100000 would give nine. The long kind has spaces and more than
// eight characters, so it needs an alias.
std::string subdirectory_name(Names names, int i) {
  char name[64];
  switch (names) {
    case Names::kLower:
      std::snprintf(name, sizeof name, "dir%05d", i);
      break;
    case Names::kUpper:
      std::snprintf(name, sizeof name, "DIR%05d", i);
      break;
    case Names::kLong:
      std::snprintf(name, sizeof name, "Project Folder %d", i);
      break;
  }
  return name;
}

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh root of `count` subdirectories, every second one holding a file, and "site.nfo".
fs::path make_tree(const fs::path& scratch, Names names, int count) {
  const fs::path root = scratch / "root";
  fs::remove_all(root);
  fs::create_directories(root);
  for (int i = 0; i < count; ++i) {
    const fs::path sub = root / subdirectory_name(names, i);
    fs::create_directory(sub);
    if (i % 2 == 1) write_text(sub / "readme.txt", "kept\r\n");
  }
  write_text(root / "site.nfo", "[site]\r\nname=bench\r\n");
  // Written out before the run, so that the run does not wait for the making of its tree.
  const int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::syncfs(dir);
    ::close(dir);
  }
  return root;
}

// Takes a copy, so the caller's order is kept. The list must not be empty. An even count gives the
// mean of the middle two: 1, 2, 3, 10 yields 2.5.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The pattern must hold exactly one conversion for a double; a result longer than 63 characters is
// cut.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// Takes KiB, the unit in which the peaks are stored: 1536 becomes "1.5 MiB".
std::string mib(long kib) {
  return format("%.1f MiB", static_cast<double>(kib) / 1024);
}

// An interpreter's peak, small enough that MiB would hide its changes.
std::string kib(long value) {
  return interpreter::with_commas(static_cast<std::uint64_t>(value)) + " KiB";
}

// A change in KiB with its sign: "+1,808 KiB".
std::string kib_change(long change) {
  const std::uint64_t size = static_cast<std::uint64_t>(change < 0 ? -change : change);
  std::string text(1, change < 0 ? '-' : '+');
  text += interpreter::with_commas(size);
  text += " KiB";
  return text;
}

// The peaks, in KiB, the launcher wrote to `file`, one line each.
std::vector<long> recorded_peaks(const fs::path& file) {
  std::vector<long> peaks;
  std::ifstream in(file);
  for (long value = 0; in >> value;) peaks.push_back(value);
  return peaks;
}

// Returns what follows the prefix on the first matching line, so a file that repeats the line for
// every core yields one value. A file that cannot be opened and one without a match both give "?".
std::string first_line_starting(const std::string& path, const std::string& prefix) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(prefix)) return line.substr(prefix.size());
  }
  return "?";
}

// The machine's load over the last 1, 5 and 15 minutes: other work that ran beside the benchmark.
std::string load_average() {
  // Takes the first three fields and ignores the rest of the line.
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " / " + five + " / " + fifteen;
}

// The type of the file system holding `dir`: the mount with the longest matching mount point.
std::string file_system_of(const fs::path& dir) {
  // Mount points are absolute paths, so symbolic links and relative parts are resolved before
  // comparing. canonical() throws if the directory does not exist, which is why measure() creates
  // it first.
  const std::string path = fs::canonical(dir).string();
  std::ifstream mounts("/proc/self/mounts");
  std::string device, point, type, rest, best_type = "?";
  std::size_t best = 0;
  // The getline takes the remaining fields of the line, so that the next round starts at a device
  // again.
  while (mounts >> device >> point >> type && std::getline(mounts, rest)) {
    // The added slash makes the match end at a path component: "/data" holds "/data/x" but not
    // "/database". The root mount already ends in a slash and is used as it is.
    const bool holds = path == point || path.starts_with(point == "/" ? point : point + "/");
    // With equal lengths the later line wins, because a later mount on the same point covers the
    // earlier one.
    if (holds && point.size() >= best) {
      best = point.size();
      best_type = type;
    }
  }
  return best_type;
}

struct Options {
  std::vector<int> sizes = {1000, 10000};
  // Where the utilities built without child placement are; empty: no rows without it.
  std::string unplaced;
  // The interpreter built on glibc, for rows beside the lean one's; empty: no such rows.
  std::string glibc_interpreter;
  int runs_below_10000 = 3;  // median of this many runs; one run from 10,000 on
  int bare_starts = 500;
  fs::path scratch = BENCH_SCRATCH;
};

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.starts_with("--sizes=")) {
      options.sizes.clear();
      for (std::string rest = arg.substr(8); !rest.empty();) {
        const std::size_t comma = rest.find(',');
        options.sizes.push_back(std::stoi(rest.substr(0, comma)));
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
      }
    } else if (arg.starts_with("--runs=")) {
      options.runs_below_10000 = std::stoi(arg.substr(7));
    } else if (arg.starts_with("--scratch=")) {
      options.scratch = arg.substr(10);
    } else if (arg.starts_with("--unplaced=")) {
      options.unplaced = arg.substr(11);
    } else if (arg.starts_with("--glibc-interpreter=")) {
      options.glibc_interpreter = arg.substr(20);
    } else {
      std::fprintf(stderr,
                   "usage: %s [--sizes=1000,10000] [--runs=3] [--scratch=DIR] [--unplaced=BIN]\n"
                   "          [--glibc-interpreter=PROGRAM]\n"
                   "  DIR must lie on the file system to measure; it is emptied.\n"
                   "  BIN holds the utilities built without child placement.\n"
                   "  PROGRAM is command.com built on glibc.\n",
                   argv[0]);
      std::exit(2);
    }
  }
  return options;
}

// A cost per subdirectory as a multiple of one bare start: in elapsed time, and in CPU time,
// which other work on the machine disturbs less.
struct Ratio {
  double wall = 0;
  double cpu = 0;
};

// Figures of one utility over one tree: the cost per subdirectory and peak memory.
struct UtilityFigures {
  Ratio redirected;
  Ratio terminal;
  long own_peak_kib = 0;
  long largest_interpreter_kib = 0;  // only with placement and the lean interpreter
};

struct TreeFigures {
  std::map<Utility, UtilityFigures> utilities;
  std::map<Utility, UtilityFigures> unplaced;  // the same utilities without child placement
  std::map<Utility, UtilityFigures> glibc;     // the utilities with the glibc interpreter
};

class Table {
 public:
  explicit Table(Options options) : options_(std::move(options)) {}

  void measure() {
    const auto start = std::chrono::steady_clock::now();
    load_before_ = load_average();
    pin_to_this_cpu();
    fs::remove_all(options_.scratch);
    fs::create_directories(options_.scratch);
    output_ = (options_.scratch / "output.txt").string();
    peaks_ = options_.scratch / "peaks.txt";
    file_system_ = file_system_of(options_.scratch);
    measure_interpreter_starts();
    for (int size : options_.sizes) {
      for (Names names : kAllNames) trees_[{size, names}] = measure_tree(names, size);
      measure_comparisons(size);
    }
    fs::remove_all(options_.scratch);
    load_after_ = load_average();
    minutes_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;
  }

  void print() const {
    print_machine();
    print_interpreter_starts();
    print_costs();
    print_growth();
    print_memory();
    print_comparisons();
  }

 private:
  // Long runs are not repeated: with the defaults, a size of 9999 gets three runs and 10000 gets
  // one.
  int runs(int size) const { return size < 10000 ? options_.runs_below_10000 : 1; }

  std::vector<std::string> utility_command(Utility utility, bool placed) const {
    if (!placed) return {options_.unplaced + "/" + utility_name(utility)};
    return {utility == Utility::kSweeper ? SWEEPER : SPREADER};
  }
  // Serves both as a label and as the file name of the program in the unplaced directory, so
  // changing the text changes which file is run.
  static std::string utility_name(Utility utility) {
    return utility == Utility::kSweeper ? "kestovan" : "mireldon";
  }

  // One bare start, as the mean of a block of starts.
  RunFigures bare_start() {
    bare_.push_back(mean_start({BARE_STATIC}, options_.bare_starts));
    return bare_.back();
  }

  // The median of `count` runs, each on a fresh tree, of the cost per subdirectory as a
  // multiple of one bare start measured just before and just after that run, so that a change
  // in the machine's load weighs on both alike.
  Ratio per_subdirectory(int size, int count, const std::function<fs::path()>& make,
                         const std::function<RunFigures(const fs::path&)>& run,
                         RunFigures* last = nullptr) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < count; ++i) {
      // The tree is made before the first block of bare starts, so nothing but the run itself lies
      // between the two blocks it is compared with.
      const fs::path root = make();
      const RunFigures before = bare_start();
      RunFigures figures = run(root);
      const RunFigures after = bare_start();
      // The run's time is shared out over the subdirectories and divided by the mean of the two
      // blocks. A run of 2 s over 1000 subdirectories costs 2 ms each; with blocks of 0.4 ms and
      // 0.6 ms the mean is 0.5 ms and the ratio 4.
      wall.push_back(figures.seconds / size / ((before.seconds + after.seconds) / 2));
      cpu.push_back(figures.cpu_seconds / size / ((before.cpu_seconds + after.cpu_seconds) / 2));
      // Overwritten each time, so the caller receives the figures of the final run, not of the
      // median one.
      if (last != nullptr) *last = figures;
    }
    return {median(wall), median(cpu)};
  }

  // `command.com /C cd` against the bare start, in blocks taken in turn, on each runtime.
  void measure_interpreter_starts() {
    constexpr int kRounds = 5;
    std::vector<double> lean, glibc;
    for (int i = 0; i < kRounds; ++i) {
      const double bare = bare_start().seconds;
      lean.push_back(mean_start({INTERPRETER, "/C", "cd"}, options_.bare_starts).seconds / bare);
      if (!options_.glibc_interpreter.empty()) {
        glibc.push_back(
            mean_start({options_.glibc_interpreter, "/C", "cd"}, options_.bare_starts).seconds /
            bare);
      }
    }
    cd_start_ = median(lean);
    if (!glibc.empty()) glibc_cd_start_ = median(glibc);
    std::fprintf(stderr, "command.com /C cd: %.2fx\n", cd_start_);
  }

  // With child placement and, when there are builds for them, without it and with the glibc
  // interpreter, one after the other.
  TreeFigures measure_tree(Names names, int size) {
    TreeFigures tree;
    for (Utility utility : kUtilities) {
      tree.utilities[utility] = measure_utility(utility, true, INTERPRETER, names, size);
      tree.utilities[utility].largest_interpreter_kib = largest_interpreter(utility, names, size);
      if (!options_.unplaced.empty()) {
        tree.unplaced[utility] = measure_utility(utility, false, INTERPRETER, names, size);
      }
      if (!options_.glibc_interpreter.empty()) {
        tree.glibc[utility] =
            measure_utility(utility, true, options_.glibc_interpreter, names, size);
      }
    }
    return tree;
  }

  // The utilities without child placement run where the host puts them.
  UtilityFigures measure_utility(Utility utility, bool placed, const std::string& interpreter,
                                 Names names, int size) {
    const std::vector<std::string> env = {"COMSPEC=" + interpreter};
    auto make = [&] { return make_tree(options_.scratch, names, size); };
    UtilityFigures figures;
    const std::vector<std::string> command = utility_command(utility, placed);
    RunFigures last;
    figures.redirected = per_subdirectory(
        size, runs(size), make,
        [&](const fs::path& root) {
          std::optional<Unpinned> free;
          if (!placed) free.emplace();
          return run_redirected(command, root, env, output_);
        },
        &last);
    figures.own_peak_kib = last.own_peak_kib;
    figures.terminal = per_subdirectory(size, runs(size), make, [&](const fs::path& root) {
      std::optional<Unpinned> free;
      if (!placed) free.emplace();
      return run_in_terminal(command, root, env);
    });
    std::fprintf(stderr, "%s%s%s, %d %s: %.2fx per subdirectory (CPU %.2fx), %.2f in a terminal\n",
                 utility_name(utility).c_str(), placed ? "" : " (placement off)",
                 interpreter == INTERPRETER ? "" : " (glibc interpreter)", size,
                 names_text(names).c_str(), figures.redirected.wall, figures.redirected.cpu,
                 figures.terminal.wall / figures.redirected.wall);
    return figures;
  }

  // The largest peak among the interpreters of one run, each started through the launcher as
  // COMSPEC, which starts the real one from its own few pages and writes down its peak: a run
  // of its own, never timed, as the launcher adds a start to every command.
  long largest_interpreter(Utility utility, Names names, int size) {
    const fs::path root = make_tree(options_.scratch, names, size);
    fs::remove(peaks_);
    run_redirected(
        utility_command(utility, true), root,
        {std::string("COMSPEC=") + PEAK_LAUNCHER, std::string("BENCH_PEAK_PROGRAM=") + INTERPRETER,
         "BENCH_PEAK_FILE=" + peaks_.string()},
        output_);
    const std::vector<long> peaks = recorded_peaks(peaks_);
    if (peaks.empty()) throw std::runtime_error("no interpreter's peak was written down");
    const long largest = *std::max_element(peaks.begin(), peaks.end());
    std::fprintf(stderr, "%s, %d %s: largest of %zu interpreters %ld KiB\n",
                 utility_name(utility).c_str(), size, names_text(names).c_str(), peaks.size(),
                 largest);
    return largest;
  }

  // One start of the interpreter listing `root`, through the launcher.
  long listing_peak(const fs::path& root) {
    fs::remove(peaks_);
    run_redirected({PEAK_LAUNCHER, INTERPRETER, "/C", "dir *. > filelist.lst"}, root,
                   {"BENCH_PEAK_FILE=" + peaks_.string()}, output_);
    const std::vector<long> peaks = recorded_peaks(peaks_);
    if (peaks.size() != 1) throw std::runtime_error("the listing's peak was not written down");
    return peaks.front();
  }

  void measure_comparisons(int size) {
    auto make = [&] { return make_tree(options_.scratch, Names::kLower, size); };
    auto find = [&](const fs::path& root) {
      return run_redirected({"/usr/bin/find", root.string(), "-mindepth", "1", "-maxdepth", "1",
                             "-type", "d", "-empty", "-delete"},
                            root, {}, output_);
    };
    auto copy_loop = [&](const fs::path& root) {
      return run_redirected({"/bin/sh", "-c", "for d in */; do cp site.nfo \"$d\"; done"}, root, {},
                            output_);
    };
    find_[size] = per_subdirectory(size, runs(size), make, find);
    copy_loop_[size] = per_subdirectory(size, runs(size), make, copy_loop);
    for (Names names : {Names::kLower, Names::kLong}) {
      const fs::path root = make_tree(options_.scratch, names, size);
      listing_peak_kib_[{size, names}] = listing_peak(root);
    }
    std::fprintf(stderr, "find and cp, %d: %.2fx, %.2fx\n", size, find_[size].wall,
                 copy_loop_[size].wall);
  }

  void print_machine() const {
    // Zeroed first, so that the release prints as an empty string should uname fail.
    utsname host{};
    ::uname(&host);
    std::printf(
        "Machine: %s, %u cores, Linux %s, %s file system. The benchmark took %.1f "
        "minutes; load average before it %s, after it %s.\n\n",
        first_line_starting("/proc/cpuinfo", "model name\t: ").c_str(),
        std::thread::hardware_concurrency(), host.release, file_system_.c_str(), minutes_,
        load_before_.c_str(), load_after_.c_str());
    std::vector<double> wall;
    std::vector<double> cpu;
    // Two blocks exist for every timed run. With the default sizes and no unplaced builds, each
    // size has 14 series, of three runs at 1000 and one at 10000: 56 runs, hence 112 blocks.
    for (const RunFigures& block : bare_) {
      wall.push_back(block.seconds);
      cpu.push_back(block.cpu_seconds);
    }
    std::printf(
        "One bare start (a static `int main() { return 0; }`): %.0f us elapsed, %.0f us "
        "of CPU, the medians of %zu blocks of %d starts measured before and after every "
        "run (%.0f to %.0f us elapsed); each run is compared with the blocks around "
        "it.\n\n",
        median(wall) * 1e6, median(cpu) * 1e6, bare_.size(), options_.bare_starts,
        *std::min_element(wall.begin(), wall.end()) * 1e6,
        *std::max_element(wall.begin(), wall.end()) * 1e6);
  }

  void print_interpreter_starts() const {
    std::printf("One start of `command.com /C cd` as a multiple of one bare start: %.2fx",
                cd_start_);
    if (glibc_cd_start_ > 0)
      std::printf(" (the interpreter built on glibc: %.2fx)", glibc_cd_start_);
    std::printf(", the medians of 5 rounds.\n\n");
  }

  void print_costs() const {
    std::printf(
        "Per subdirectory, as a multiple of one bare start (output redirected), and the "
        "same run in a terminal as a multiple of the redirected run; in elapsed time, "
        "then in CPU time (of the utility and every program it started):\n\n");
    std::printf(
        "| tree (half the subdirectories empty) | kestovan | mireldon | kestovan in a "
        "terminal | mireldon in a terminal | kestovan, CPU | mireldon, CPU | kestovan in "
        "a terminal, CPU | mireldon in a terminal, CPU |\n"
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const auto& [key, tree] : trees_) print_cost_row(key, tree.utilities, "");
    for (const auto& [key, tree] : trees_) {
      if (!tree.unplaced.empty()) print_cost_row(key, tree.unplaced, ", placement off");
    }
    for (const auto& [key, tree] : trees_) {
      if (!tree.glibc.empty()) print_cost_row(key, tree.glibc, ", glibc interpreter");
    }
    std::printf("\n");
  }

  static void print_cost_row(const std::pair<int, Names>& key,
                             const std::map<Utility, UtilityFigures>& utilities,
                             const char* suffix) {
    // Both utilities must be in the map, or at() throws; measure_tree always fills in the pair.
    const UtilityFigures& sweep = utilities.at(Utility::kSweeper);
    const UtilityFigures& spread = utilities.at(Utility::kSpreader);
    // The redirected columns are multiples of a bare start, but the terminal columns are multiples
    // of the redirected run: 4.00x redirected and 5.00x in a terminal print as "4.00x" and "1.25".
    std::printf(
        "| N=%s, %s%s | %.2fx | %.2fx | %.2f | %.2f | %.2fx | %.2fx | %.2f | %.2f |\n",
        interpreter::with_commas(key.first).c_str(), names_text(key.second).c_str(), suffix,
        sweep.redirected.wall, spread.redirected.wall, sweep.terminal.wall / sweep.redirected.wall,
        spread.terminal.wall / spread.redirected.wall, sweep.redirected.cpu, spread.redirected.cpu,
        sweep.terminal.cpu / sweep.redirected.cpu, spread.terminal.cpu / spread.redirected.cpu);
  }

  // A whole run of the largest tree as a multiple of a run of the smallest.
  void print_growth() const {
    const int small = options_.sizes.front();
    const int large = options_.sizes.back();
    // A single size leaves nothing to compare, so the whole section is dropped.
    if (small == large) return;
    // The stored ratios are per subdirectory, so the factor turns them back into whole runs. From
    // 1000 to 10000 it is 10; ratios of 4 and 5 then give 12.5x, while a cost that grows in step
    // with the size gives 10.0x.
    const double factor = static_cast<double>(large) / small;
    std::printf("A run of %s subdirectories as a multiple of a run of %s (redirected):\n\n",
                interpreter::with_commas(large).c_str(), interpreter::with_commas(small).c_str());
    std::printf(
        "| names | kestovan | mireldon | kestovan, CPU | mireldon, CPU |\n"
        "|---|---:|---:|---:|---:|\n");
    for (Names names : kAllNames) {
      std::printf("| %s", names_text(names).c_str());
      // Elapsed time for both utilities comes first, then CPU time for both, matching the header's
      // columns.
      for (bool cpu : {false, true}) {
        for (Utility utility : kUtilities) {
          const Ratio& large_run = trees_.at({large, names}).utilities.at(utility).redirected;
          const Ratio& small_run = trees_.at({small, names}).utilities.at(utility).redirected;
          std::printf(" | %.1fx", factor * (cpu ? large_run.cpu / small_run.cpu
                                                : large_run.wall / small_run.wall));
        }
      }
      std::printf(" |\n");
    }
    std::printf("\n");
  }

  void print_memory() const {
    std::printf(
        "Peak memory (VmHWM of the utility; ru_maxrss of the largest interpreter of its run, "
        "in a run of its own where a small static launcher starts each interpreter):\n\n");
    std::printf(
        "| tree | kestovan | mireldon | largest interpreter, kestovan run | largest "
        "interpreter, mireldon run |\n|---|---:|---:|---:|---:|\n");
    for (const auto& [key, tree] : trees_) {
      const UtilityFigures& sweep = tree.utilities.at(Utility::kSweeper);
      const UtilityFigures& spread = tree.utilities.at(Utility::kSpreader);
      std::printf("| N=%s, %s | %s | %s | %s | %s |\n", interpreter::with_commas(key.first).c_str(),
                  names_text(key.second).c_str(), mib(sweep.own_peak_kib).c_str(),
                  mib(spread.own_peak_kib).c_str(), kib(sweep.largest_interpreter_kib).c_str(),
                  kib(spread.largest_interpreter_kib).c_str());
    }
    std::printf("\n");
    print_interpreter_growth();
  }

  // How much the largest interpreter of a run, the one listing the root, grows from the
  // smallest tree to the largest; from 1,000 to 10,000 subdirectories it has a goal.
  void print_interpreter_growth() const {
    constexpr long kGoalKib = 2048;
    const int small = options_.sizes.front();
    const int large = options_.sizes.back();
    if (small == large) return;
    const bool goal = small == 1000 && large == 10000;
    std::printf("The growth of the largest interpreter of a run from N=%s to N=%s",
                interpreter::with_commas(small).c_str(), interpreter::with_commas(large).c_str());
    if (goal) std::printf(", whose goal is at most 2 MiB (%s)", kib(kGoalKib).c_str());
    std::printf(":\n\n| names | kestovan run | mireldon run |%s\n|---|---:|---:|%s\n",
                goal ? " within the goal |" : "", goal ? "---|" : "");
    for (Names names : kAllNames) {
      bool within = true;
      std::printf("| %s |", names_text(names).c_str());
      for (Utility utility : kUtilities) {
        const long growth =
            trees_.at({large, names}).utilities.at(utility).largest_interpreter_kib -
            trees_.at({small, names}).utilities.at(utility).largest_interpreter_kib;
        within = within && growth <= kGoalKib;
        std::printf(" %s |", kib_change(growth).c_str());
      }
      if (goal) std::printf(" %s |", within ? "yes" : "no");
      std::printf("\n");
    }
    std::printf("\n");
  }

  void print_comparisons() const {
    std::printf(
        "For comparison, per subdirectory as a multiple of one bare start, and the "
        "interpreter's peak memory listing the root (`dir *. > filelist.lst`, started "
        "through the launcher):\n\n");
    std::printf("| | ");
    for (int size : options_.sizes) std::printf("N=%s | ", interpreter::with_commas(size).c_str());
    std::printf("\n|---|");
    for (std::size_t i = 0; i < options_.sizes.size(); ++i) std::printf("---:|");
    std::printf("\n| `find -mindepth 1 -maxdepth 1 -type d -empty -delete` |");
    for (int size : options_.sizes) std::printf(" %.2fx |", find_.at(size).wall);
    std::printf("\n| the same, CPU |");
    for (int size : options_.sizes) std::printf(" %.2fx |", find_.at(size).cpu);
    std::printf("\n| shell loop of `cp site.nfo` |");
    for (int size : options_.sizes) std::printf(" %.2fx |", copy_loop_.at(size).wall);
    std::printf("\n| the same, CPU |");
    for (int size : options_.sizes) std::printf(" %.2fx |", copy_loop_.at(size).cpu);
    for (Names names : {Names::kLower, Names::kLong}) {
      std::printf("\n| interpreter, %s |", names_text(names).c_str());
      for (int size : options_.sizes) {
        std::printf(" %s |", kib(listing_peak_kib_.at({size, names})).c_str());
      }
    }
    std::printf("\n\n");
    const int small = options_.sizes.front();
    const int large = options_.sizes.back();
    if (small == large) return;
    for (Names names : {Names::kLower, Names::kLong}) {
      const long growth =
          listing_peak_kib_.at({large, names}) - listing_peak_kib_.at({small, names});
      std::printf(
          "Listing the root alone, the interpreter's peak grows by %s from N=%s to N=%s, %.0f "
          "bytes per listed entry (%s).\n",
          kib_change(growth).c_str(), interpreter::with_commas(small).c_str(),
          interpreter::with_commas(large).c_str(),
          1024.0 * static_cast<double>(growth) / (large - small), names_text(names).c_str());
    }
  }

  const Options options_;
  std::string output_;
  std::string file_system_;
  std::string load_before_;
  std::string load_after_;
  double minutes_ = 0;
  double cd_start_ = 0;
  double glibc_cd_start_ = 0;
  std::vector<RunFigures> bare_;  // one bare start, one entry per block
  std::map<std::pair<int, Names>, TreeFigures> trees_;
  std::map<int, Ratio> find_;
  std::map<int, Ratio> copy_loop_;
  std::map<std::pair<int, Names>, long> listing_peak_kib_;
  fs::path peaks_;  // where the launcher writes the peaks down
};

}  // namespace
}  // namespace bench

// The tables are printed only once everything has been measured, so a run that ends early with an
// exception leaves no partial table on standard output.
int main(int argc, char** argv) {
  bench::Table table(bench::parse(argc, argv));
  table.measure();
  table.print();
}
