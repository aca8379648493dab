/*
 * Sets up a root directory in a temporary folder, runs built utilities in it, and turns trees into
 * text that tests can compare. The public run functions of TreeRun end in launch(), which uses the
 * state left by run_as() and wrap_interpreter(). Both of these set the interpreter's path, so the
 * later call decides it, and both have to come before the run they are meant for. Trees are
 * written as sorted lines, so the host's directory order does not affect a comparison.
 */
#include "tests/e2e/tree_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "platform/view/host_path.h"
#include "tests/support/program_run.h"

namespace e2e {

// Whatever is not a directory is read as a file, so this suits trees of plain files and
// directories; tree_digest() handles other kinds. A file A holding "x" gives the line "A = x".
std::string snapshot(const fs::path& dir) {
  std::set<std::string> lines;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    std::string name = fs::relative(entry.path(), dir).string();
    lines.insert(entry.is_directory() ? name + "/" : name + " = " + read_file(entry.path()));
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string tree_digest(const fs::path& dir, const std::vector<fs::path>& leave_out) {
  std::set<std::string> lines;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::end(it); ++it) {
    const fs::path& path = it->path();
    const fs::path name = fs::relative(path, dir);
    if (std::find(leave_out.begin(), leave_out.end(), name) != leave_out.end()) {
      // Skipping the entry alone would still list what lies in it, since the names below it differ
      // from the one left out.
      it.disable_recursion_pending();
      continue;
    }
    const fs::file_status status = it->symlink_status();
    // Type and permissions are written as decimal numbers: mode 0644 shows as 420.
    std::string line = name.string() + " " + std::to_string(static_cast<int>(status.type())) + " " +
                       std::to_string(static_cast<int>(status.permissions()));
    if (status.type() == fs::file_type::symlink) line += " -> " + fs::read_symlink(path).string();
    // Reading a FIFO could wait for a writer without end, so content is taken from regular files
    // alone.
    if (status.type() == fs::file_type::regular) line += " = " + read_file(path);
    lines.insert(line);
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

void leave_probe_behind(const fs::path& dir) {
  // The inner quotes keep the redirection from the shell, so the built interpreter itself makes
  // the probe file. A single quote in `dir` would end the quoting early.
  const std::string command =
      "cd '" + dir.string() + "' && '" + built_program("command.com") + "' /C 'dir > dirtemp.tmp'";
  if (std::system(command.c_str()) != 0 || !fs::is_regular_file(dir / "dirtemp.tmp")) {
    throw std::runtime_error("no probe file left in " + dir.string());
  }
}

std::string dos_path_of(const fs::path& dir) {
  platform::DosDir dos;
  if (platform::dos_dir_of_host(dir.string(), &dos) != platform::Error::kNone) {
    throw std::runtime_error("no DOS view of " + dir.string());
  }
  return dos.dos;
}

// Deliberately unsorted: sorting would break the match with the interpreter's listing.
std::vector<std::string> subdirectories_in_listing_order(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  return names;
}

// `below_base` must be relative, as an absolute path would replace base() in the join. base_ is
// declared before root_, so the folder exists when root_ is formed.
TreeRun::TreeRun(const fs::path& below_base)
    : root_(base() / below_base), comspec_(built_program("command.com")) {
  fs::create_directories(root_);
}

// Call it once for a tree, after the root is filled: copy_file() throws when the copy is already
// there, and entries made later keep the test's own user as owner.
void TreeRun::run_as(uid_t uid, gid_t gid) {
  fs::permissions(base(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  fs::create_directory(base() / "bin");
  for (const char* name : {"kestovan", "mireldon", "command.com"}) {
    fs::copy_file(built_program(name), base() / "bin" / name);
  }
  comspec_ = (base() / "bin" / "command.com").string();
  if (chown(root_.c_str(), uid, gid) != 0) throw std::runtime_error("chown " + root_.string());
  for (const auto& entry : fs::recursive_directory_iterator(root_)) {
    // lchown() changes a link itself, so a target outside the root keeps its owner.
    if (lchown(entry.path().c_str(), uid, gid) != 0) {
      throw std::runtime_error("chown " + entry.path().string());
    }
  }
  user_ = test_support::UserIds{uid, gid};
}

// The root is left out by its path below base(), so for LOCKED/NAME the folder LOCKED is still
// shown.
std::string TreeRun::outside_root() const {
  return tree_digest(base(), {fs::relative(root_, base()), "output.txt", "commands.txt"});
}

std::string TreeRun::parent_digest() const {
  return tree_digest(base(), {"output.txt", "commands.txt"});
}

void TreeRun::wrap_interpreter(const std::string& shell_step) {
  recorder_.emplace(base(), shell_step, std::vector<std::string>{"ROOT=" + root_.string()});
  comspec_ = recorder_->path();
}

// Without a wrapper the result is empty, just as when no command was recorded.
std::vector<std::string> TreeRun::recorded_commands() const {
  return recorder_ ? recorder_->commands() : std::vector<std::string>{};
}

std::vector<std::string> TreeRun::default_environment() const {
  return {"PATH=/usr/bin:/bin", "COMSPEC=" + comspec_};
}

RunResult TreeRun::run(const std::string& program) const {
  return launch(program, {}, default_environment(), false);
}

RunResult TreeRun::run(const std::string& program,
                       const std::vector<std::string>& environment) const {
  return launch(program, {}, environment, false);
}

RunResult TreeRun::run_dry(const std::string& program, const std::string& option) const {
  return launch(program, {option}, default_environment(), false);
}

RunResult TreeRun::run_with_arguments(const std::string& program,
                                      const std::vector<std::string>& arguments) const {
  return launch(program, arguments, default_environment(), true);
}

RunResult TreeRun::launch(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment, bool errors_apart) const {
  // After run_as() the programs come from base()/bin, which holds just the three copied there.
  const std::string path = user_ ? (base() / "bin" / program).string() : built_program(program);
  const test_support::ProgramRun run = test_support::run_program(
      {path, arguments, environment, root_.string(), !errors_apart, user_});
  RunResult result;
  result.status = run.status;
  result.signal = run.signal;
  result.output = run.out;
  // When the streams are joined, `errors` stays empty and the error text is part of `output`.
  if (errors_apart) result.errors = run.err;
  return result;
}

}  // namespace e2e
