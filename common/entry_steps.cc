#include "common/entry_steps.h"

#include "platform/dos_name.h"

namespace common {
namespace {

// True when `dir` is the subdirectory `name` of `root`: its host path lies directly in the
// root's and its DOS path is the root's with the name (folded, without its blank) added.
bool is_entry_of(const platform::DosDir& dir, const platform::DosDir& root, std::string_view name) {
  const std::string host_prefix = root.is_root() ? "/" : root.host + "/";
  if (!dir.host.starts_with(host_prefix) || dir.host.size() == host_prefix.size()) return false;
  if (dir.host.find('/', host_prefix.size()) != std::string::npos) return false;
  const std::string dos_prefix = root.is_root() ? root.dos : root.dos + "\\";
  return dir.dos == dos_prefix + platform::to_upper(platform::trim_trailing_blanks(name));
}

}  // namespace

bool enter_entry(Runtime& runtime, const platform::DosDir& root, std::string_view name) {
  runtime.run_command("cd " + std::string(name));
  const platform::DosDir& now = runtime.current_directory();
  if (is_entry_of(now, root, name)) return true;
  // Neither in the entry nor still in the root: every later step would act elsewhere.
  if (now.host != root.host) runtime.fatal_error(platform::Error::kPathNotFound);
  return false;
}

void return_to_root(Runtime& runtime, const platform::DosDir& root) {
  runtime.run_command("cd..");
  if (runtime.current_directory().host != root.host) {
    runtime.fatal_error(platform::Error::kPathNotFound);
  }
}

}  // namespace common
