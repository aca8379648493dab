// What may follow a utility's name on the command line. A utility treats the directory it is
// started in and takes no operands, so that a name typed after it never looks like the directory
// being treated.
#pragma once

#include <optional>
#include <ostream>
#include <string_view>

namespace common {

struct ProgramUsage {
  std::string_view name;     // as the user types it, and as every message names it: "kestovan"
  std::string_view summary;  // what a run does, one or two lines ending in a line end
  std::string_view dry_run;  // the help's lines of -n, --dry-run, each ending in a line end
};

struct Arguments {
  std::optional<int> exit_status;  // set when the program ends at once with this status
  bool dry_run = false;            // "-n" or "--dry-run": show what a run would do, change nothing
};

// The options as GNU tools read them: short options bundle ("-nh"), a long option may be
// shortened to any prefix that names only it ("--dry"), and "--" ends the options.
// - "-n", "--dry-run": the run goes on as a dry run.
// - "-h", "--help" or "/?" print the usage on `out`, "--version" the version; status 0. They win
//   over everything else on the line, and the first of them decides.
// - Otherwise the first unknown option or operand is named on `err`, with a line that points to
//   "--help", and gives status 2.
// Whenever a status is given the caller ends at once with it. Messages name the program by
// `usage.name`, never by argv[0].
Arguments answer_arguments(const ProgramUsage& usage, int argc, const char* const* argv,
                           std::ostream& out, std::ostream& err);

}  // namespace common
