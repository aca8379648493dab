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
    "in kestovan.log.\n",
    "  -n, --dry-run  only show which subdirectories a run would remove, and count\n"
    "                 them: nothing is removed and kestovan.log is left as it is. A\n"
    "                 dry run still writes filelist.lst and, for a moment, dirtemp.tmp\n"
    "                 in each subdirectory it probes (one an earlier run left is\n"
    "                 refilled and deleted, as a run does).\n"};

}  // namespace

int main(int argc, char** argv) {
  common::take_failed_allocations(sweeper::kModuleName, platform::write_stdout_now,
                                  platform::write_stderr_now);
  const common::Arguments arguments =
      common::answer_arguments(kUsage, argc, argv, std::cout, std::cerr);
  if (arguments.exit_status) return *arguments.exit_status;
  platform::HostEnv env;
  std::optional<platform::TerminalConsole> console;
  if (env.stdout_is_console()) console.emplace();
  common::Runtime runtime(env, console ? &*console : nullptr, sweeper::kModuleName);
  sweeper::sweep(runtime, arguments.dry_run);
}
