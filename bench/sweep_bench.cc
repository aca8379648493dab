// A whole sweep: kestovan over a root of empty subdirectories, half with 8.3 names and half with
// long names that show under aliases. It starts the interpreter four times per subdirectory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

// Times complete sweeps as a child process and reports how many subdirectories are handled per
// second. Each iteration deletes and rebuilds the root with the clock stopped, then runs one sweep
// with the clock going, so no run starts on what the previous one left behind.
extern char** environ;

namespace {

void make_root(const std::string& root, int count) {
  std::filesystem::create_directory(root);
  for (int i = 0; i < count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, i % 2 ? "Project Folder %d" : "dir%05d", i);
    mkdir((root + "/" + name).c_str(), 0755);
  }
}

void run_sweep(const std::string& root) {
  const std::string comspec = std::string("COMSPEC=") + INTERPRETER;
  char* envp[] = {const_cast<char*>(comspec.c_str()), nullptr};
  char* argv[] = {const_cast<char*>(SWEEPER), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char here[4096];
  // The child inherits the working directory, so this process enters the root before the spawn and
  // goes back after the wait.
  if (getcwd(here, sizeof here) != nullptr && chdir(root.c_str()) == 0) {
    pid_t pid = 0;
    if (posix_spawn(&pid, SWEEPER, &actions, nullptr, argv, envp) == 0) waitpid(pid, nullptr, 0);
    if (chdir(here) != 0) std::perror("chdir");
  }
  posix_spawn_file_actions_destroy(&actions);
}

void BM_SweepEmptySubdirectories(benchmark::State& state) {
  char base[] = "/tmp/bench-sweep-XXXXXX";
  if (!mkdtemp(base)) return state.SkipWithError("mkdtemp");
  const std::string root = std::string(base) + "/root";
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(root);
    make_root(root, count);
    state.ResumeTiming();
    run_sweep(root);
  }
  std::filesystem::remove_all(base);
  // The count is multiplied by the iterations and divided by the time: 1000 subdirectories over 10
  // iterations in 5 s show as 2000 per second.
  state.counters["subdirectories"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
}
// Real time is used because the work happens in child processes, while this one mostly waits.
BENCHMARK(BM_SweepEmptySubdirectories)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
