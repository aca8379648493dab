#include "common/entry_steps.h"

namespace common {
namespace {

// True when `dir` lies directly in `root`, judged on the host paths the DOS view stands for.
bool is_direct_child(const platform::DosDir& dir, const platform::DosDir& root) {
  std::string prefix = root.host == "/" ? "/" : root.host + "/";
  if (!dir.host.starts_with(prefix) || dir.host.size() == prefix.size()) return false;
  return dir.host.find('/', prefix.size()) == std::string::npos;
}

}  // namespace

bool enter_entry(Runtime& runtime, const platform::DosDir& root, std::string_view name) {
  runtime.run_command("cd " + std::string(name));
  return is_direct_child(runtime.current_directory(), root);
}

void return_to_root(Runtime& runtime, const platform::DosDir& root) {
  runtime.run_command("cd..");
  if (runtime.current_directory().host != root.host) {
    runtime.fatal_error(platform::Error::kPathNotFound);
  }
}

}  // namespace common
