// Runs the built command.com, as the utilities start it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "interpreter/test_tree.h"
#include "platform/handover.h"
#include "platform/version.h"
#include "tests/support/built_program.h"

extern char** environ;

namespace interpreter {
namespace {

struct ProgramRun {
  std::string out;
  std::string err;
  std::string handed_back;
  int status = -1;
};

std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, got);
  close(fd);
  return text;
}

// The environment without the hand-over variables, plus `extra`.
std::vector<std::string> child_environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    if (text.rfind(std::string(platform::kCurrentDirVariable) + "=", 0) == 0) continue;
    if (text.rfind(std::string(platform::kHandoverFdVariable) + "=", 0) == 0) continue;
    env.push_back(text);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Starts command.com with `args` in `dir`; with a hand-over pipe when asked.
ProgramRun run_with_args(const std::string& dir, const std::vector<std::string>& args,
                         bool handover) {
  const std::string program = test_support::built_program("command.com");
  int out[2], err[2], back[2];
  if (pipe(out) != 0 || pipe(err) != 0 || pipe(back) != 0) ADD_FAILURE() << "pipe";
  std::vector<std::string> extra;
  if (handover)
    extra.push_back(std::string(platform::kHandoverFdVariable) + "=" + std::to_string(back[1]));
  const std::vector<std::string> env = child_environment(extra);
  std::vector<char*> envp;
  for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  std::vector<const char*> argv = {program.c_str()};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execve(program.c_str(), const_cast<char* const*>(argv.data()), envp.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  close(back[1]);
  ProgramRun run;
  run.out = read_all(out[0]);
  run.err = read_all(err[0]);
  run.handed_back = read_all(back[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Starts command.com with "/C" and `command` in `dir`, as the utilities do.
ProgramRun run_command_com(const std::string& dir, const std::string& command, bool handover) {
  return run_with_args(dir, {"/C", command}, handover);
}

TEST(CommandComTest, HandsBackTheDirectoryItLeavesCurrent) {
  TestTree tree;
  tree.make_dir("sub");
  const ProgramRun run = run_command_com(tree.host(""), "cd sub", true);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out + run.err, "");
  platform::DosDir back;
  ASSERT_TRUE(platform::decode_directory(run.handed_back, &back)) << run.handed_back;
  EXPECT_EQ(back.host, tree.host("sub"));
  EXPECT_EQ(back.dos, tree.dos_dir("sub").dos);
}

TEST(CommandComTest, StartedByHandPrintsOnlyTheCommandsText) {
  TestTree tree;
  tree.make_dir("sub");
  const ProgramRun cd_sub = run_command_com(tree.host(""), "cd sub", false);
  EXPECT_EQ(cd_sub.status, 0);
  EXPECT_EQ(cd_sub.out + cd_sub.err + cd_sub.handed_back, "");

  const ProgramRun cd = run_command_com(tree.host("sub"), "cd", false);
  EXPECT_EQ(cd.out, tree.dos_dir("sub").dos + "\r\n");
  EXPECT_EQ(cd.err, "");

  const ProgramRun bad = run_command_com(tree.host(""), "frobnicate", false);
  EXPECT_EQ(bad.status, 0);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "Bad command or file name\r\n");
}

TEST(CommandComTest, ListsIntoARedirectFile) {
  TestTree tree;
  const ProgramRun run = run_command_com(tree.host(""), "dir > dirtemp.tmp", false);
  EXPECT_EQ(run.out + run.err, "");
  const std::string listing = tree.read("dirtemp.tmp");
  EXPECT_NE(listing.find("\r\nDIRTEMP  TMP             0 "), std::string::npos) << listing;
}

TEST(CommandComTest, HelpAndVersionOnlyPrint) {
  struct Case {
    std::vector<std::string> args;
    std::string out_begins;
  };
  const std::string version = "command.com " + std::string(platform::kVersion) + "\n";
  for (const Case& c : {Case{{"--help"}, "Usage: command.com /C"}, Case{{"/?"}, "Usage: "},
                        Case{{"--version", "/C", "cd .."}, version}}) {
    TestTree tree;
    tree.make_dir("sub");
    const ProgramRun run = run_with_args(tree.host("sub"), c.args, true);
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.out.rfind(c.out_begins, 0), 0u) << c.args[0] << ": " << run.out;
    EXPECT_EQ(run.err + run.handed_back, "") << c.args[0];
  }
}

}  // namespace
}  // namespace interpreter
