// What one start of the interpreter costs, next to a bare static program. The utilities start
// it four times per subdirectory, so this is the cost that dominates a sweep.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "common/command.h"
#include "common/console_output.h"
#include "platform/host/host_env.h"
#include "platform/host/program_start.h"

extern char** environ;

namespace {

void run_to_end(std::vector<const char*> argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), environ) ==
      0) {
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}

void BM_BareStaticStart(benchmark::State& state) {
  for (auto _ : state) run_to_end({BARE_STATIC});
}
BENCHMARK(BM_BareStaticStart)->Unit(benchmark::kMicrosecond);

// The bare program started the way the utilities start the interpreter.
void BM_BareStaticStartProgram(benchmark::State& state) {
  char* argv[] = {const_cast<char*>(BARE_STATIC), nullptr};
  sigset_t none;
  sigemptyset(&none);
  for (auto _ : state) {
    pid_t pid = 0;
    if (platform::start_program(BARE_STATIC, argv, environ, none, none, &pid) !=
        platform::Error::kNone) {
      return state.SkipWithError("start_program");
    }
    waitpid(pid, nullptr, 0);
  }
}
BENCHMARK(BM_BareStaticStartProgram)->Unit(benchmark::kMicrosecond);

// One command as a utility runs it (the interpreter found, the hand-over, the start, the wait),
// with the bare program as the interpreter: what the utility adds to one start.
void BM_CommandOfBareProgram(benchmark::State& state) {
  platform::HostEnv env;
  common::ConsoleOutput output(env, nullptr);
  std::string interpreter = BARE_STATIC;
  for (auto _ : state) {
    int interrupted_by = 0;
    if (common::run_command(env, output, &interpreter, "cd", &interrupted_by) !=
        platform::Error::kNone) {
      return state.SkipWithError("run_command");
    }
  }
}
BENCHMARK(BM_CommandOfBareProgram)->Unit(benchmark::kMicrosecond);

void BM_InterpreterCd(benchmark::State& state) {
  for (auto _ : state) run_to_end({INTERPRETER, "/C", "cd"});
}
BENCHMARK(BM_InterpreterCd)->Unit(benchmark::kMicrosecond);

void BM_InterpreterDirEmpty(benchmark::State& state) {
  char dir[] = "/tmp/bench-dir-XXXXXX";
  if (!mkdtemp(dir)) return state.SkipWithError("mkdtemp");
  char here[4096];
  if (!getcwd(here, sizeof here) || chdir(dir) != 0) return state.SkipWithError("chdir");
  for (auto _ : state) run_to_end({INTERPRETER, "/C", "dir"});
  if (chdir(here) != 0) state.SkipWithError("chdir back");
  rmdir(dir);
}
BENCHMARK(BM_InterpreterDirEmpty)->Unit(benchmark::kMicrosecond);

}  // namespace
