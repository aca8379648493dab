// Support for running the built utilities end to end: a fresh root directory in a temporary
// folder, the built programs, their output (standard output and the interpreter's error stream,
// as the console would interleave them) caught in a file beside the root, and a record of every
// command line through a wrapper interpreter.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/built_program.h"
#include "tests/support/program_run.h"
#include "tests/support/recording_interpreter.h"
#include "tests/support/temp_dir.h"

namespace e2e {

namespace fs = std::filesystem;

using test_support::built_program;
using test_support::read_file;
using test_support::write_file;

// Every file and directory under `dir`, one per line in name order: "name/" for a directory,
// "name = content" for a file.
std::string snapshot(const fs::path& dir);

// Every entry under `dir`, one per line in name order, with its type, permission bits and
// content (a link's target), links not followed; the entries `leave_out` names (relative to
// `dir`) are not shown.
std::string tree_digest(const fs::path& dir, const std::vector<fs::path>& leave_out = {});

// What a run stopped between its probe and "del dirtemp.tmp" leaves in `dir`.
void leave_probe_behind(const fs::path& dir);

// The DOS path of a host directory, as "cd" prints it.
std::string dos_path_of(const fs::path& dir);

// The subdirectories of `dir` in the host directory's own order, which is the order the
// interpreter lists them in.
std::vector<std::string> subdirectories_in_listing_order(const fs::path& dir);

struct RunResult {
  int status = -1;  // the exit status; -1 when a signal ended the program
  int signal = 0;   // the signal that ended it
  std::string output;
  std::string errors;  // standard error, when kept apart from `output`
};

class TreeRun {
 public:
  TreeRun() : TreeRun("ROOT") {}  // a new, empty root directory
  // A new, empty root directory at `below_base`, a path under base() whose folders are made.
  explicit TreeRun(const fs::path& below_base);

  const fs::path& root() const { return root_; }
  // Holds the root, the output and the record.
  const fs::path& base() const { return base_.path(); }
  // The root directory's DOS path, as "cd" prints it.
  std::string root_dos_path() const { return dos_path_of(root_); }

  // What lies beside the root directory in its parent folder, one entry per line in name
  // order with its type, permission bits and content (a link's target), the run's own output
  // and record left out: equal before and after a run when the run changed nothing outside
  // its root.
  std::string outside_root() const;
  // The same of the whole parent folder, the root's tree included: equal before and after a
  // run when the run changed nothing at all.
  std::string parent_digest() const;

  // Makes COMSPEC a shell script that first runs `shell_step` (with $2 the command line and
  // $ROOT the root's host path), appends the command line to the record, and then hands over
  // to the real interpreter.
  void wrap_interpreter(const std::string& shell_step = "");
  // The command lines recorded so far, in order.
  std::vector<std::string> recorded_commands() const;

  // Runs a built utility in the root with standard input and output redirected. `environment`
  // replaces the default one (PATH and COMSPEC).
  RunResult run(const std::string& program) const;
  RunResult run(const std::string& program, const std::vector<std::string>& environment) const;
  // Runs a built utility's dry run, with `option`, as run() runs it.
  RunResult run_dry(const std::string& program, const std::string& option) const;
  // Runs a built utility in the root with `arguments` and the default environment, its standard
  // output and standard error caught apart.
  RunResult run_with_arguments(const std::string& program,
                               const std::vector<std::string>& arguments) const;

  std::string comspec() const { return comspec_; }

  // From here on the programs run as the user `uid` in the group `gid`, without supplementary
  // groups: copies of the built utilities and interpreter in base()/bin, which that user can
  // reach, and the root with everything in it that user's. The folders between base() and the
  // root stay as they are.
  void run_as(uid_t uid, gid_t gid);

 private:
  RunResult launch(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, bool errors_apart) const;
  std::vector<std::string> default_environment() const;

  test_support::TempDir base_{"treerun"};
  fs::path root_;
  std::string comspec_;
  std::optional<test_support::RecordingInterpreter> recorder_;
  std::optional<test_support::UserIds> user_;
};

}  // namespace e2e
