// Signals end a run only where it can end cleanly: a closed output never ends it, and SIGTERM or
// SIGHUP between two commands end it with the log complete on disk.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/tree_run.h"

namespace e2e {
namespace {

// Everything beside the root, the harness's own records left out: what no step may change.
std::string outside_root(const TreeRun& tree) {
  const std::set<std::string> left_out = {"ROOT", "commands.txt", "output.txt", "probes"};
  std::set<std::string> lines;
  for (const auto& entry : fs::recursive_directory_iterator(tree.base())) {
    fs::path name = fs::relative(entry.path(), tree.base());
    if (left_out.contains(name.begin()->string())) continue;
    lines.insert(entry.is_directory() ? name.string() + "/"
                                      : name.string() + " = " + read_file(entry.path()));
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A tree of empty subdirectories, with an empty directory and a file beside the root that a
// step acting outside it would remove or change.
std::vector<std::string> make_tree(TreeRun& tree, int count) {
  fs::create_directory(tree.base() / "BESIDE");
  write_file(tree.base() / "NEIGHBOR.TXT", "neighbor\r\n");
  for (int i = 0; i < count; ++i) fs::create_directory(tree.root() / ("D" + std::to_string(i)));
  return subdirectories_in_listing_order(tree.root());
}

std::string removal(const std::string& name) {
  return name + "  is an empty dir...deleting\r\n";
}

// kestovan with standard output a pipe whose reader takes the first line and goes, as
// "kestovan | head -n 1" does; the wait status.
int run_into_closing_pipe(const TreeRun& tree) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const std::string program = built_program("kestovan");
  const std::string comspec = "COMSPEC=" + built_program("command.com");
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  char* envp[] = {const_cast<char*>(comspec.c_str()), nullptr};
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDWR);
    if (in < 0 || chdir(tree.root().c_str()) != 0) _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    dup2(in, STDERR_FILENO);
    close(fds[0]);
    execve(program.c_str(), argv, envp);
    _exit(127);
  }
  close(fds[1]);
  char byte = 0;
  while (read(fds[0], &byte, 1) == 1 && byte != '\n') {
  }
  close(fds[0]);
  int status = -1;
  waitpid(pid, &status, 0);
  return status;
}

TEST(ClosedOutputTest, RunGoesOnToItsEndWithTheLogComplete) {
  TreeRun tree;
  const std::vector<std::string> names = make_tree(tree, 20);
  const std::string beside = outside_root(tree);

  int status = run_into_closing_pipe(tree);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string log;
  for (const std::string& name : names) log += removal(name);
  EXPECT_EQ(read_file(tree.root() / "kestovan.log"), log);
  fs::remove(tree.root() / "filelist.lst");
  EXPECT_EQ(snapshot(tree.root()), "kestovan.log = " + log + "\n");
  EXPECT_EQ(outside_root(tree), beside);
}

// The signal reaches kestovan while the second "del dirtemp.tmp" runs, after the first
// subdirectory's removal was logged.
TEST(StopSignalTest, EndsTheRunBeforeTheNextCommandWithTheLogComplete) {
  for (int stop : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(stop);
    TreeRun tree;
    const std::vector<std::string> names = make_tree(tree, 3);
    tree.wrap_interpreter(
        "if [ \"$2\" = 'del dirtemp.tmp' ]; then\n"
        "  echo >> \"$ROOT/../probes\"\n"
        "  if [ \"$(wc -l < \"$ROOT/../probes\")\" -eq 2 ]; then kill -" +
        std::to_string(stop) + " $PPID; fi\nfi");
    const std::string beside = outside_root(tree);

    RunResult run = tree.run("kestovan");
    EXPECT_EQ(run.signal, stop);
    EXPECT_EQ(read_file(tree.root() / "kestovan.log"), removal(names[0]));
    std::vector<std::string> commands = tree.recorded_commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), "del dirtemp.tmp");
    EXPECT_TRUE(run.output.ends_with("checking dir: " + names[1] + " \r\n" + removal(names[1])))
        << run.output;
    fs::remove(tree.root() / "filelist.lst");
    std::string left;
    for (const std::string& name : std::set<std::string>{names[1], names[2]}) left += name + "/\n";
    EXPECT_EQ(snapshot(tree.root()), left + "kestovan.log = " + removal(names[0]) + "\n");
    EXPECT_EQ(outside_root(tree), beside);
  }
}

}  // namespace
}  // namespace e2e
