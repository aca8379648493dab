// What a terminal that never answers the cursor report costs: each utility over the same tree in
// an 80 by 25 pseudo-terminal whose emulator answers, and in one whose emulator never does,
// per subdirectory. Prints a markdown table; scripts/bench.sh runs it after the main table.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/terminal/pty_screen.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSizes[] = {100, 1000};
constexpr int kRepeats = 5;

struct Utility {
  const char* name;
  const char* path;
};
const Utility kUtilities[] = {{"kestovan", SWEEPER}, {"mireldon", SPREADER}};

// A fresh root of `count` subdirectories, every second one holding a file, and "site.nfo".
fs::path make_tree(const fs::path& scratch, int count) {
  const fs::path root = scratch / "root";
  fs::remove_all(root);
  fs::create_directories(root);
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "dir%05d", i);
    fs::create_directory(root / name);
    if (i % 2 == 1) std::ofstream(root / name / "readme.txt") << "kept\r\n";
  }
  std::ofstream(root / "site.nfo") << "[site]\r\nname=bench\r\n";
  const int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::syncfs(dir);
    ::close(dir);
  }
  return root;
}

// Seconds of one run in the terminal, from its start to its end.
double run_once(const Utility& utility, const fs::path& root, bool answering) {
  constexpr std::chrono::minutes kPatience{30};
  terminal_test::PtyScreen screen(25, 80);
  screen.answer_cursor_requests(answering);
  const Clock::time_point start = Clock::now();
  screen.start(utility.path, {}, root.string(), {std::string("COMSPEC=") + INTERPRETER});
  if (!screen.wait_until([&] { return screen.ended(); }, kPatience)) {
    throw std::runtime_error("a terminal run hung");
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::optional<int> status = screen.wait_exit(kPatience);
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    throw std::runtime_error(std::string(utility.name) + " failed in the terminal");
  }
  return seconds;
}

// The median of kRepeats runs, each on a fresh tree, the two kinds of terminal taking turns.
void measure(const Utility& utility, int count, const fs::path& scratch, double* answering,
             double* silent) {
  std::vector<double> times[2];
  for (int i = 0; i < kRepeats; ++i) {
    for (bool answers : {true, false}) {
      const fs::path root = make_tree(scratch, count);
      times[answers ? 0 : 1].push_back(run_once(utility, root, answers));
    }
  }
  for (std::vector<double>& t : times) std::sort(t.begin(), t.end());
  *answering = times[0][kRepeats / 2];
  *silent = times[1][kRepeats / 2];
}

}  // namespace

int main() {
  const fs::path scratch = fs::path(BENCH_SCRATCH) / "silent-terminal";
  fs::create_directories(scratch);
  std::printf(
      "\n## A terminal that never answers the cursor report\n\n"
      "Each run in an 80x25 pseudo-terminal, lower-case names, half the subdirectories empty; "
      "the median of %d runs.\n\n"
      "| utility | subdirectories | answering: ms per subdirectory | never answering: ms per "
      "subdirectory | ratio |\n|---|---|---|---|---|\n",
      kRepeats);
  for (const Utility& utility : kUtilities) {
    for (int count : kSizes) {
      double answering = 0;
      double silent = 0;
      measure(utility, count, scratch, &answering, &silent);
      std::printf("| %s | %d | %.3f | %.3f | %.2f |\n", utility.name, count,
                  answering * 1000 / count, silent * 1000 / count, silent / answering);
      std::fflush(stdout);
    }
  }
  fs::remove_all(scratch);
}
