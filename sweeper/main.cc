// KESTOVAN: the host wiring around the sweep.
#include <optional>

#include "common/runtime.h"
#include "platform/host_env.h"
#include "platform/terminal_console.h"
#include "sweeper/sweep.h"

int main() {
  platform::HostEnv env;
  std::optional<platform::TerminalConsole> console;
  if (env.stdout_is_console()) console.emplace();
  common::Runtime runtime(env, console ? &*console : nullptr, sweeper::kModuleName);
  sweeper::sweep(runtime);
}
