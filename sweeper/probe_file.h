// The probe file "dirtemp.tmp" that the sweep has the interpreter list a subdirectory into. A
// file of that name that the user keeps there is never overwritten or deleted; one that an
// earlier run left behind when it was stopped before its "del dirtemp.tmp" is the sweep's own
// and is probed over when it holds the mark or begins with that run's listing heading: ">"
// writes the listing over the mark from its start and cuts the file only as it closes, so a run
// killed at any step leaves one or the other. Anything else is the user's, an empty one among
// them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/runtime.h"

namespace sweeper {

inline constexpr char kProbeName[] = "dirtemp.tmp";
// What a probe file holds from the moment it is made until its listing fills it, so that one a
// killed run left behind is known as the sweep's own.
inline constexpr char kProbeMark[] = "KESTOVAN probe file, deleted by the next run of kestovan";

// True when `lines` are exactly the probe file's mark, as the sweep makes it.
bool is_probe_mark(const std::vector<std::string>& lines);

// True when `lines` begin with the heading of a long listing of the directory `dos_dir`: an
// empty line, the volume line, the serial number line and "Directory of" that directory.
// Whatever follows is the rest of the listing, or what is left of the file's earlier contents
// when the run was killed before its ">" cut the file.
bool begins_with_probe_heading(const std::vector<std::string>& lines, std::string_view dos_dir);

// Why a subdirectory holding a "dirtemp.tmp" of the user's own is kept.
inline constexpr char kUsersProbeName[] = "dirtemp.tmp is not kestovan's";

struct ProbeClaim {
  bool claimed = false;
  std::string reason;  // when not claimed: why the subdirectory is kept (Runtime::keep_entry)
};

// Claims the probe's place in the current directory before anything is listed into it, and
// tells whether it got it. A stop signal that arrived meanwhile ends the run first. A missing
// "dirtemp.tmp" (any case) is made holding the mark, whole or not at all, and one there is
// taken when it is a writable regular file holding the mark or beginning with the heading of a
// listing of this directory: what a run stopped or killed at any step of its probe leaves. The file
// claimed is held for the run (Runtime::hold_file), so the listing refills that very file and no
// other put in its place, and is the run's own file (Runtime::note_own_file) until the caller drops
// it. Anything else of that name (the user's file, a
// directory, a link, one that appears meanwhile) is the user's and is left alone
// (kUsersProbeName); a directory the host refuses to make it in gives the refusal's message.
// Reads the file on `channel`, which it closes again. A file longer than the longest line a
// channel reads is the user's, so reading it can't end the run.
ProbeClaim claim_probe_place(common::Runtime& runtime, int channel);

}  // namespace sweeper
