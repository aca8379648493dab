// An interpreter for COMSPEC that records every command line it is given: a shell script that
// runs a step of the test's own, appends the command line to a record and hands over to the
// built interpreter.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

class RecordingInterpreter {
 public:
  // Writes the script into `dir`. `shell_step` runs first, with $2 the command line; `variables`
  // are "NAME=value" lines set before it.
  RecordingInterpreter(const std::filesystem::path& dir, const std::string& shell_step,
                       const std::vector<std::string>& variables = {});

  // The script's host path, for COMSPEC.
  const std::string& path() const { return path_; }
  // The command lines recorded so far, in order.
  std::vector<std::string> commands() const;

 private:
  std::string path_;
  std::filesystem::path record_;
};

}  // namespace test_support
