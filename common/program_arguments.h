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
};

// Nothing without arguments: the run goes on. "--help", "-h" or "/?" print the usage on `out`
// and give status 0; "--version" prints the name and version on `out` and gives 0. Any other
// argument prints a one-line complaint and the usage on `err` and gives 2; it wins over the
// arguments beside it. In every answered case the caller ends at once with the status.
std::optional<int> answer_arguments(const ProgramUsage& usage, int argc, const char* const* argv,
                                    std::ostream& out, std::ostream& err);

}  // namespace common
