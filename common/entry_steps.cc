#include "common/entry_steps.h"

namespace common {
bool enter_entry(Runtime& runtime, const platform::DosDir& root, std::string_view name) {
  runtime.run_command("cd " + std::string(name));
  const platform::DosDir& now = runtime.current_directory();
  if (platform::is_child_of(now, root, name)) return true;
  // Neither in the entry nor still in the root: every later step would act elsewhere.
  if (!platform::same_directory(now, root)) runtime.fatal_error(platform::Error::kPathNotFound);
  runtime.keep_entry(name, kNotEntered);
  return false;
}

void return_to_root(Runtime& runtime, const platform::DosDir& root) {
  runtime.run_command("cd..");
  if (!platform::same_directory(runtime.current_directory(), root)) {
    runtime.fatal_error(platform::Error::kPathNotFound);
  }
}

}  // namespace common
