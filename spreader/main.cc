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
    "the copy there.\n",
    "  -n, --dry-run  only name each subdirectory that would get a copy: nothing is\n"
    "                 deleted or copied. A dry run still writes filelist.lst.\n"};

}  // namespace

int main(int argc, char** argv) {
  common::take_failed_allocations(spreader::kModuleName, platform::write_stdout_now,
                                  platform::write_stderr_now);
  const common::Arguments arguments =
      common::answer_arguments(kUsage, argc, argv, std::cout, std::cerr);
  if (arguments.exit_status) return *arguments.exit_status;
  platform::HostEnv env;
  std::optional<platform::TerminalConsole> console;
  if (env.stdout_is_console()) console.emplace();
  common::Runtime runtime(env, console ? &*console : nullptr, spreader::kModuleName);
  spreader::spread(runtime, arguments.dry_run);
}
