#include "sweeper/sweep.h"

#include <optional>
#include <string>

#include "common/entry_steps.h"
#include "common/walk.h"
#include "platform/dos/listing_format.h"
#include "sweeper/probe_file.h"

namespace sweeper {
namespace {

constexpr int kProbeChannel = 2;
constexpr int kLogChannel = 5;
// An empty subdirectory's probe listing: the heading, ".", ".." and the probe file itself; the
// line after them is then the summary line, which begins with a blank.
constexpr int kDroppedProbeLines = platform::kLinesBeforeOwnEntries + 1;
// After the subdirectory's name, on the screen and in the log alike.
constexpr char kRemovalNote[] = " is an empty dir...deleting";
// A dry run's line in place of the removal line, on the screen only.
constexpr char kDryRunNote[] = " is an empty dir...would be deleted";

// Removes the empty subdirectory `name` of the root, which is current, and logs it; a dry run
// only says that a run would. A removal the host refuses (an entry made since the probe, a
// mount point in use, a name that no longer holds) keeps the subdirectory, and a dry run
// promises only a removal the tree lets the run make.
void remove_empty(common::Runtime& runtime, const std::string& name, bool dry_run) {
  const platform::Error refused =
      dry_run ? runtime.removal_refusal(name) : runtime.remove_directory(name);
  if (refused != platform::Error::kNone) {
    runtime.keep_entry(name, platform::error_message(refused));
  } else if (dry_run) {
    runtime.print_line(name + kDryRunNote);
  } else {
    runtime.write_line(kLogChannel, name + kRemovalNote);
  }
}

}  // namespace

void sweep(common::Runtime& runtime, bool dry_run) {
  int removals = 0;
  common::Walk walk(runtime);
  walk.start_walk();
  if (!dry_run) {
    runtime.run_command("del kestovan.log");
    runtime.open_output("kestovan.log", kLogChannel);
  }
  walk.skip_heading();

  while (std::optional<std::string> entry = walk.next_entry()) {
    const std::string& name = *entry;
    runtime.print_line("checking dir: " + name);
    // A subdirectory that "cd" did not enter gets no probe: its steps would act elsewhere.
    if (!common::enter_entry(runtime, walk.root(), name)) continue;
    // The user's own "dirtemp.tmp" is never overwritten: it is kept, and so is the
    // subdirectory that holds it, and none of the probe's other steps run. So is one the
    // probe can't be written in.
    if (const ProbeClaim claim = claim_probe_place(runtime, kProbeChannel); !claim.claimed) {
      if (common::return_to_root(runtime, walk.root(), name)) {
        runtime.keep_entry(name, claim.reason);
      }
      continue;
    }
    // A subdirectory moved away meanwhile keeps its probe file: nothing is deleted there.
    if (!common::run_in_entry(runtime, walk.root(), name, "dir > dirtemp.tmp")) {
      runtime.drop_own_file();
      continue;
    }
    // Another entry put in the probe's place meanwhile is the user's: never read or deleted.
    if (!runtime.open_held_input("dirtemp.tmp", kProbeChannel)) {
      runtime.drop_own_file();
      if (common::return_to_root(runtime, walk.root(), name)) {
        runtime.keep_entry(name, kUsersProbeName);
      }
      continue;
    }
    for (int i = 0; i < kDroppedProbeLines; ++i) runtime.read_line(kProbeChannel);
    bool empty = runtime.read_line(kProbeChannel).starts_with(' ');
    runtime.close_channel(kProbeChannel);

    if (empty) {
      ++removals;
      if (!dry_run) runtime.print_line(name + kRemovalNote);
    }
    const bool deleted = common::run_in_entry(runtime, walk.root(), name, "del dirtemp.tmp");
    runtime.drop_own_file();
    if (deleted && common::return_to_root(runtime, walk.root(), name) && empty) {
      remove_empty(runtime, name, dry_run);
    }
  }

  runtime.print_count(removals);
  runtime.print_line(" empty directories found");
  runtime.close_channel(common::kListingChannel);
  runtime.end_program();  // closes the log
}

}  // namespace sweeper
