#include "spreader/spread.h"

#include <cstdint>
#include <optional>
#include <string>

#include "common/entry_steps.h"
#include "common/walk.h"

namespace spreader {
namespace {

// Opened only to see that the info file can be read before any old copy is deleted; closed
// again at once. No other channel is open then but the top listing's.
constexpr int kInfoCheckChannel = 3;
constexpr char kInfoName[] = "SITE.NFO";
// Why a subdirectory whose copy was refused is kept.
constexpr char kCopyRefused[] = "copy refused";

// The copy in the subdirectory `name` of the current directory, seen from there.
std::string copy_path(std::string name) {
  while (name.ends_with(' ')) name.pop_back();
  return name + "\\" + kInfoName;
}

bool holds_copy(const std::optional<platform::DosEntry>& entry) {
  return entry && entry->kind == platform::EntryKind::kFile;
}

// Runs "del site.nfo" in the subdirectory `name`, which is current, and returns to the root;
// *left is what "del" left there: the old copy when it was refused, or whatever else stands
// there. False when the subdirectory moved away meanwhile: it is kept, and gets no copy.
bool delete_old_copy(common::Runtime& runtime, const common::Walk& walk, const std::string& name,
                     std::optional<platform::DosEntry>* left) {
  if (!common::run_in_entry(runtime, walk.root(), name, "del site.nfo")) return false;
  *left = runtime.find_entry(kInfoName);
  return common::return_to_root(runtime, walk.root(), name);
}

// Replaces the copy in the subdirectory `name`, which is current, and returns to the root. The
// old copy is deleted only when the new one has the room, and a stop waits until the copy has
// ended, so a copy lost on the way ends the run before the next subdirectory loses its own.
void replace_copy(common::Runtime& runtime, const common::Walk& walk, const std::string& name,
                  std::uint64_t size) {
  // One lookup tells what is there and what its room is.
  const platform::DosFile old_file = runtime.look_up(kInfoName);
  const std::optional<platform::DosEntry> old =
      old_file.exists ? std::optional(old_file.entry) : std::nullopt;
  if (!runtime.has_room(old_file, size)) runtime.fatal_error(platform::Error::kDiskFull);
  runtime.defer_stops(true);
  std::optional<platform::DosEntry> left;
  if (!delete_old_copy(runtime, walk, name, &left)) {
    runtime.defer_stops(false);
    runtime.end_if_stopped();
    return;
  }
  runtime.run_command("copy site.nfo " + name);
  runtime.defer_stops(false);
  const std::string path = copy_path(name);
  const std::optional<platform::DosEntry> now = runtime.find_entry_below(path);
  if (holds_copy(old) && !now) {
    runtime.fatal_error(runtime.has_room(path, size) ? platform::Error::kPathFileAccessError
                                                     : platform::Error::kDiskFull);
  }
  // No fresh copy, and nothing lost: the host or the rules refused it.
  if (!now || (left && platform::same_entry(now->identity, left->identity))) {
    runtime.keep_entry(name, kCopyRefused);
  }
  runtime.end_if_stopped();
}

}  // namespace

void spread(common::Runtime& runtime, bool dry_run) {
  common::Walk walk(runtime);
  walk.start_walk();
  runtime.open_input("site.nfo", kInfoCheckChannel);
  runtime.close_channel(kInfoCheckChannel);
  walk.skip_heading();

  while (std::optional<std::string> entry = walk.next_entry()) {
    const std::string& name = *entry;
    runtime.print_line("copying nfo to dir: " + name);
    // What each copy will read, through a link too: an info file that can't be read by now ends
    // the run before another old copy is deleted.
    const std::uint64_t size = runtime.readable_size(kInfoName);
    // A subdirectory that "cd" did not enter gets none of its steps: "del" would act elsewhere.
    if (!common::enter_entry(runtime, walk.root(), name)) continue;
    if (dry_run) {
      // Only a copy that the tree lets the run write is promised; the run would keep the rest,
      // and would end where the room falls short.
      if (!runtime.has_room(kInfoName, size)) runtime.fatal_error(platform::Error::kDiskFull);
      const bool copied = runtime.may_copy_onto(kInfoName);
      if (!common::return_to_root(runtime, walk.root(), name)) continue;
      if (copied) {
        runtime.print_line(name + " would get a copy of site.nfo");
      } else {
        runtime.keep_entry(name, kCopyRefused);
      }
      continue;
    }
    replace_copy(runtime, walk, name, size);
  }

  runtime.print_line("");
  runtime.print_line("");
  runtime.print_line("site.nfo copying completed");
  runtime.close_channel(common::kListingChannel);
  runtime.end_program();
}

}  // namespace spreader
