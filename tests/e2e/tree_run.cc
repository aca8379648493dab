#include "tests/e2e/tree_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/dos_fs.h"

namespace e2e {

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

std::string dos_path_of(const fs::path& dir) {
  platform::DosDir dos;
  if (platform::dos_dir_of_host(dir.string(), &dos) != platform::Error::kNone) {
    throw std::runtime_error("no DOS view of " + dir.string());
  }
  return dos.dos;
}

std::vector<std::string> subdirectories_in_listing_order(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  return names;
}

TreeRun::TreeRun() : root_(base() / "ROOT"), comspec_(built_program("command.com")) {
  fs::create_directory(root_);
}

std::string TreeRun::outside_root() const {
  std::set<std::string> lines;
  for (auto it = fs::recursive_directory_iterator(base()); it != fs::end(it); ++it) {
    const fs::path& path = it->path();
    if (path == root_) {
      it.disable_recursion_pending();
      continue;
    }
    if (path == base() / "output.txt" || path == base() / "commands.txt") continue;
    const fs::file_status status = it->symlink_status();
    std::string line = fs::relative(path, base()).string() + " " +
                       std::to_string(static_cast<int>(status.type())) + " " +
                       std::to_string(static_cast<int>(status.permissions()));
    if (status.type() == fs::file_type::symlink) line += " -> " + fs::read_symlink(path).string();
    if (status.type() == fs::file_type::regular) line += " = " + read_file(path);
    lines.insert(line);
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

void TreeRun::wrap_interpreter(const std::string& shell_step) {
  fs::path script = base() / "wrapper.sh";
  write_file(script, "#!/bin/sh\nROOT='" + root_.string() + "'\n" + shell_step + "\n" +
                         "printf '%s\\n' \"$2\" >> '" + (base() / "commands.txt").string() +
                         "'\nexec '" + built_program("command.com") + "' \"$@\"\n");
  fs::permissions(script, fs::perms::owner_all);
  comspec_ = script.string();
}

std::vector<std::string> TreeRun::recorded_commands() const {
  std::vector<std::string> commands;
  std::istringstream record(read_file(base() / "commands.txt"));
  for (std::string line; std::getline(record, line);) commands.push_back(line);
  return commands;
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

RunResult TreeRun::run_with_arguments(const std::string& program,
                                      const std::vector<std::string>& arguments) const {
  return launch(program, arguments, default_environment(), true);
}

RunResult TreeRun::launch(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment, bool errors_apart) const {
  const std::string path = built_program(program);
  const std::string output = (base() / "output.txt").string();
  const std::string errors = (base() / "errors.txt").string();
  std::vector<std::string> env_texts = environment;
  std::vector<char*> envp;
  for (std::string& text : env_texts) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::vector<std::string> arg_texts = {path};
  arg_texts.insert(arg_texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : arg_texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = errors_apart ? open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : out;
    if (in < 0 || out < 0 || err < 0 || chdir(root_.c_str()) != 0) _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  RunResult result;
  int wait_status = 0;
  if (pid > 0 && waitpid(pid, &wait_status, 0) == pid) {
    if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) result.signal = WTERMSIG(wait_status);
  }
  result.output = read_file(output);
  if (errors_apart) result.errors = read_file(errors);
  return result;
}

}  // namespace e2e
