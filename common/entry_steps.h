// The two steps that take a run into a subdirectory of the root directory and back, with the
// checks that keep every later step inside the root directory's tree.
#pragma once

#include <string>
#include <string_view>

#include "common/runtime.h"
#include "platform/dos/dos_fs.h"

namespace common {

// The directory a walk started in: its paths, which name its subdirectories, and the host's
// identity of it, which alone tells that a step has come back to it.
struct RootDir {
  platform::DosDir dir;
  platform::DirIdentity identity;
};

// Why a subdirectory that "cd" did not enter is kept (Runtime::keep_entry).
inline constexpr char kNotEntered[] = "not entered";

// Runs "cd " + name and tells whether the subdirectory `name` of `root` is current now. When
// it is not and the root is still current, the entry is kept with kNotEntered and the caller
// skips its other steps (the interpreter has said why); when "cd" went anywhere else, the run
// ends with "Path not found".
bool enter_entry(Runtime& runtime, const RootDir& root, std::string_view name);

// Runs "cd.." and ends the run with "Path not found" unless `root` is current again.
void return_to_root(Runtime& runtime, const RootDir& root);

}  // namespace common
