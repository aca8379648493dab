// MIRELDON: the host wiring around the spread.
#include <iostream>
#include <optional>

#include "common/program_arguments.h"
#include "common/runtime.h"
#include "platform/console/terminal_console.h"
#include "platform/host/host_env.h"
#include "spreader/spread.h"

namespace {

constexpr common::ProgramUsage kUsage{
    "mireldon",
    "Copies site.nfo from the current directory into every subdirectory, replacing\n"
    "the copy there.\n"};

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status =
          common::answer_arguments(kUsage, argc, argv, std::cout, std::cerr)) {
    return *status;
  }
  platform::HostEnv env;
  std::optional<platform::TerminalConsole> console;
  if (env.stdout_is_console()) console.emplace();
  common::Runtime runtime(env, console ? &*console : nullptr, spreader::kModuleName);
  spreader::spread(runtime);
}
