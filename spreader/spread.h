// The main routine of MIRELDON: puts a fresh copy of the root directory's "site.nfo" into
// every subdirectory, deleting the copy there first, and prints a completion message. A dry
// run enters and leaves each subdirectory the same way but deletes and copies nothing: it names
// each one that would get a copy.
#pragma once

#include "common/runtime.h"

namespace spreader {

inline constexpr char kModuleName[] = "MIRELDON";

// Runs from start to end; the run ends through end_program or fatal_error.
[[noreturn]] void spread(common::Runtime& runtime, bool dry_run);

}  // namespace spreader
