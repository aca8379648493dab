#include "common/entry_steps.h"

namespace common {

// The interpreter hands back only a directory that is, by the host's identity, the root or the
// subdirectory its path names one level below it (HostEnv::take_over): the root is told by its
// identity, the entry by its name.
bool enter_entry(Runtime& runtime, const RootDir& root, std::string_view name) {
  runtime.run_command("cd " + std::string(name));
  if (runtime.in_directory(root.identity)) {
    runtime.keep_entry(name, kNotEntered);
    return false;
  }
  // Neither in the entry nor still in the root: every later step would act elsewhere.
  if (!platform::is_child_of(runtime.current_directory(), root.dir, name)) {
    runtime.fatal_error(platform::Error::kPathNotFound);
  }
  return true;
}

bool run_in_entry(Runtime& runtime, const RootDir& root, std::string_view name,
                  std::string_view command) {
  if (runtime.run_command_in_entry(command)) return true;
  runtime.return_to_start(root.dir, root.identity);
  runtime.keep_entry(name, kMovedAway);
  return false;
}

bool return_to_root(Runtime& runtime, const RootDir& root, std::string_view name) {
  if (!run_in_entry(runtime, root, name, "cd..")) return false;
  if (!runtime.in_directory(root.identity)) runtime.fatal_error(platform::Error::kPathNotFound);
  return true;
}

}  // namespace common
