/*
 * Runs a program in a forked child and returns how it ended and what it wrote. The child writes to
 * temporary files instead of pipes, so the parent can wait for its end first and read afterwards,
 * with no full pipe to block on. The argument and environment arrays are built before the fork and
 * reach execve as they are.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>

extern char** environ;

namespace test_support {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File temporary_file() {
  File file(std::tmpfile(), std::fclose);
  if (!file) throw std::runtime_error("program run: no temporary file");
  return file;
}

// The child's descriptors share their offset with the parent's, which therefore stands after the
// last byte written; without the rewind nothing would be read.
std::string whole(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  return text;
}

// The pointers lead into `texts`, which must outlive them unchanged; the null at the end is what
// execve stops at.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProgramRun run_program(const ProgramStart& start) {
  File out = temporary_file();
  File err = temporary_file();
  std::vector<std::string> args = {start.program};
  args.insert(args.end(), start.args.begin(), start.args.end());
  std::vector<std::string> env = start.environment;
  std::vector<char*> argv = pointers_to(args);
  std::vector<char*> envp = pointers_to(env);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("program run: fork");
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out_fd = fileno(out.get());
    const int err_fd = start.merge_error ? out_fd : fileno(err.get());
    // The user id changes last: once root is given up, setgroups and setgid would be refused.
    const bool user_taken =
        !start.user || (setgroups(0, nullptr) == 0 && setgid(start.user->gid) == 0 &&
                        setuid(start.user->uid) == 0);
    if (in < 0 || !user_taken || chdir(start.dir.c_str()) != 0 || dup2(in, STDIN_FILENO) < 0 ||
        dup2(out_fd, STDOUT_FILENO) < 0 || dup2(err_fd, STDERR_FILENO) < 0) {
      // _exit skips the exit handlers and stdio buffers copied from the parent. The caller sees
      // 126 for a failed setup and 127 for a failed execve as ordinary exit statuses.
      _exit(126);
    }
    execve(start.program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  ProgramRun run;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("program run: wait");
  }
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.out = whole(out.get());
  run.err = whole(err.get());
  return run;
}

std::vector<std::string> environment_with(const std::vector<std::string>& dropped,
                                          const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool drop = false;
    // With the "=" added, dropping "PATH" removes "PATH=/bin" but keeps "PATHEXT=.COM".
    for (const std::string& name : dropped) drop = drop || text.starts_with(name + "=");
    if (!drop) env.push_back(text);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

}  // namespace test_support
