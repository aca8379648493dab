// The probe file "dirtemp.tmp" that the sweep has the interpreter list a subdirectory into. A
// file of that name that the user keeps there is never overwritten or deleted; one that an
// earlier run left behind when it was stopped before its "del dirtemp.tmp" is the sweep's own
// and is probed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/runtime.h"

namespace sweeper {

inline constexpr char kProbeName[] = "dirtemp.tmp";

// True when `lines` are exactly a long listing of the directory `dos_dir` that lists the probe
// file as "dir > dirtemp.tmp" sees it, empty: the heading naming that directory, "." and "..",
// entry lines only, the summary line counting them and the free-space line, nothing after.
bool is_probe_listing(const std::vector<std::string>& lines, std::string_view dos_dir);

// True when the probe may be written into the current directory: there is no "dirtemp.tmp"
// (any case), or the one there is a writable regular file holding a probe listing of this
// directory. Anything else of that name (the user's file, a directory, a link) is the user's.
// Reads the file on `channel`, which it closes again. A file longer than the longest line a
// channel reads is the user's, so reading it can't end the run.
bool probe_place_is_free(common::Runtime& runtime, int channel);

}  // namespace sweeper
