// What may follow a utility's name on the command line. A utility treats the directory it is
// started in and takes no other arguments, so that a name typed after it never looks like the
// directory being treated.
#pragma once

#include <optional>
#include <ostream>
#include <string_view>

namespace common {

struct ProgramUsage {
  std::string_view name;     // as the user types it: "kestovan"
  std::string_view summary;  // what a run does, one or two lines ending in a line end
  std::string_view dry_run;  // what a dry run shows and still writes, lines ending in line ends
};

struct Arguments {
  std::optional<int> exit_status;  // set when the program ends at once with this status
  bool dry_run = false;            // "-n" or "--dry-run": show what a run would do, change nothing
};

// No arguments, or only "-n" / "--dry-run": the run goes on (a dry run with the option).
// "--help", "-h" or "/?" print the usage on `out` and give status 0; "--version" prints the
// name and version on `out` and gives 0; the first of them decides. Any other argument prints a
// one-line complaint and the usage on `err` and gives 2; it wins over the arguments beside it.
// Whenever a status is given the caller ends at once with it.
Arguments answer_arguments(const ProgramUsage& usage, int argc, const char* const* argv,
                           std::ostream& out, std::ostream& err);

}  // namespace common
