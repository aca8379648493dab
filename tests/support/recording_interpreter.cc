/*
 * Builds a shell script that sets the variables, runs the test's step, appends its second argument
 * to a record and then becomes the built interpreter. Because it appends, one record collects the
 * commands of successive starts.
 */
#include "tests/support/recording_interpreter.h"

#include <sstream>

#include "tests/support/built_program.h"
#include "tests/support/temp_dir.h"

namespace test_support {

RecordingInterpreter::RecordingInterpreter(const std::filesystem::path& dir,
                                           const std::string& shell_step,
                                           const std::vector<std::string>& variables)
    : path_((dir / "wrapper.sh").string()), record_(dir / "commands.txt") {
  std::string script = "#!/bin/sh\n";
  for (const std::string& variable : variables) {
    // Split at the first '=', so "A=b=c" becomes A='b=c'.
    const std::size_t eq = variable.find('=');
    script += variable.substr(0, eq) + "='" + variable.substr(eq + 1) + "'\n";
  }
  script += shell_step + "\n";
  script += "printf '%s\\n' \"$2\" >> '" + record_.string() + "'\n";
  // exec keeps the process id, so exit status and signals are the interpreter's own.
  script += "exec '" + built_program("command.com") + "' \"$@\"\n";
  write_file(path_, script);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
}

std::vector<std::string> RecordingInterpreter::commands() const {
  std::vector<std::string> commands;
  // Until the script first runs there is no record, which counts as no commands.
  if (!std::filesystem::exists(record_)) return commands;
  std::istringstream record(read_file(record_));
  for (std::string line; std::getline(record, line);) commands.push_back(line);
  return commands;
}

}  // namespace test_support
