// The main routine of KESTOVAN: removes every subdirectory of the root directory that holds
// nothing the interpreter's listing shows, logs each removal in "kestovan.log" and prints how
// many it removed. One level deep: a subdirectory that becomes empty during the run is not
// looked at again. A dry run probes the same way but removes nothing and leaves the log alone:
// it prints which subdirectories a run would remove, and their count.
#pragma once

#include "common/runtime.h"

namespace sweeper {

inline constexpr char kModuleName[] = "KESTOVAN";

// Runs from start to end; the run ends through end_program or fatal_error.
[[noreturn]] void sweep(common::Runtime& runtime, bool dry_run);

}  // namespace sweeper
