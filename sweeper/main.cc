// KESTOVAN: the host wiring around the sweep.
#include <iostream>
#include <optional>

#include "common/program_arguments.h"
#include "common/runtime.h"
#include "platform/console/terminal_console.h"
#include "platform/host/host_env.h"
#include "sweeper/sweep.h"

namespace {

constexpr common::ProgramUsage kUsage{
    "kestovan",
    "Removes every empty subdirectory of the current directory and logs each removal\n"
    "in kestovan.log.\n"};

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status =
          common::answer_arguments(kUsage, argc, argv, std::cout, std::cerr)) {
    return *status;
  }
  platform::HostEnv env;
  std::optional<platform::TerminalConsole> console;
  if (env.stdout_is_console()) console.emplace();
  common::Runtime runtime(env, console ? &*console : nullptr, sweeper::kModuleName);
  sweeper::sweep(runtime);
}
