// The main routine of KESTOVAN: removes every subdirectory of the root directory that holds
// nothing the interpreter's listing shows, logs each removal in "kestovan.log" and prints how
// many it removed. One level deep: a subdirectory that becomes empty during the run is not
// looked at again.
#pragma once

#include "common/runtime.h"

namespace sweeper {

inline constexpr char kModuleName[] = "KESTOVAN";

// Runs from start to end; the run ends through end_program or fatal_error.
[[noreturn]] void sweep(common::Runtime& runtime);

}  // namespace sweeper
