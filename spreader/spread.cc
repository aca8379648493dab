#include "spreader/spread.h"

#include <optional>
#include <string>

#include "common/entry_steps.h"
#include "common/walk.h"

namespace spreader {
namespace {

// Opened only to see that the info file can be read before any old copy is deleted; closed
// again at once. No other channel is open then but the top listing's.
constexpr int kInfoCheckChannel = 3;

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
    // A subdirectory that "cd" did not enter gets none of its steps: "del" would act elsewhere.
    if (!common::enter_entry(runtime, walk.root(), name)) continue;
    if (dry_run) {
      runtime.print_line(name + " would get a copy of site.nfo");
      common::return_to_root(runtime, walk.root());
      continue;
    }
    runtime.run_command("del site.nfo");
    common::return_to_root(runtime, walk.root());
    runtime.run_command("copy site.nfo " + name);
  }

  runtime.print_line("");
  runtime.print_line("");
  runtime.print_line("site.nfo copying completed");
  runtime.close_channel(common::kListingChannel);
  runtime.end_program();
}

}  // namespace spreader
