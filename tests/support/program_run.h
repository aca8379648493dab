// Running a program as the tests start the built ones: in a given directory, with standard
// input from /dev/null, an environment of the test's choice, and what it writes kept.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct UserIds {
  uid_t uid;
  gid_t gid;
};

struct ProgramStart {
  std::string program;                   // host path
  std::vector<std::string> args;         // after the program's own name
  std::vector<std::string> environment;  // "NAME=value" entries
  std::string dir;                       // the working directory it starts in
  // Standard error into the same file as standard output, interleaved as on a console.
  bool merge_error = false;
  // The user it runs as, without supplementary groups; nothing: this process's own.
  std::optional<UserIds> user;
};

struct ProgramRun {
  int status = -1;  // the exit status; -1 when a signal ended the program
  int signal = 0;   // the signal that ended it
  std::string out;  // standard output (with standard error when merged)
  std::string err;  // standard error, when not merged
};

// Starts the program and waits for it; throws when it can't be started at all. Descriptors
// the test opened without close-on-exec are inherited.
ProgramRun run_program(const ProgramStart& start);

// The environment of this process without the entries named in `dropped`, plus `extra`.
std::vector<std::string> environment_with(const std::vector<std::string>& dropped,
                                          const std::vector<std::string>& extra);

}  // namespace test_support
