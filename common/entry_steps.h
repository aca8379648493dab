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

// Why a subdirectory that moved away after "cd" entered it is kept.
inline constexpr char kMovedAway[] = "moved away";

// Runs `command` in the subdirectory `name` of `root`, which enter_entry entered, and tells
// whether it ran. When the interpreter ran nothing because the subdirectory moved away since
// (Runtime::run_command_in_entry), the entry is kept with kMovedAway, `root` is current again
// without a command (Runtime::return_to_start) and the caller skips its other steps.
bool run_in_entry(Runtime& runtime, const RootDir& root, std::string_view name,
                  std::string_view command);

// Runs "cd.." from the subdirectory `name` as run_in_entry does, and ends the run with "Path
// not found" unless `root` is current again. False when the subdirectory had moved away.
bool return_to_root(Runtime& runtime, const RootDir& root, std::string_view name);

}  // namespace common
