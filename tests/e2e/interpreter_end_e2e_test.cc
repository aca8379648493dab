// How an interpreter's end reaches the utility: one that a signal ended did not finish its
// command, a signal the user's shell ignored stays ignored in it, and a directory it hands back
// is taken over or the run ends with a report, never read as a directory that cd did not enter.
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/report_match.h"
#include "tests/e2e/tree_run.h"

namespace e2e {
namespace {

// The parent's digest, once the files that every run writes anew in the root are gone.
std::string digest_beside_own_files(const TreeRun& tree) {
  for (const char* own : {"filelist.lst", "kestovan.log"}) fs::remove(tree.root() / own);
  return tree.parent_digest();
}

// Runs `command` by bash in the root, standard output and error caught together.
test_support::ProgramRun run_by_shell(const TreeRun& tree, const std::string& command) {
  return test_support::run_program({"/bin/bash",
                                    {"-c", command},
                                    {"PATH=/usr/bin:/bin", "COMSPEC=" + tree.comspec()},
                                    tree.root().string(),
                                    true,
                                    std::nullopt});
}

// The interpreter killed itself before it copied into B: the copy was not made, so the run
// can't say it was, and ends with the report before its next command.
TEST(InterpreterEndTest, InterpreterEndedBySignalEndsTheRunWithTheReport) {
  struct Case {
    const char* signal;
    const char* message;
  } cases[] = {{"SEGV", "Device I/O error"}, {"XFSZ", "Disk full"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    TreeRun tree;
    write_file(tree.root() / "site.nfo", "info\r\n");
    fs::create_directory(tree.root() / "B");
    tree.wrap_interpreter(std::string("if [ \"$2\" = 'copy site.nfo B ' ]; then kill -") +
                          c.signal + " $$; fi");
    const std::string before = digest_beside_own_files(tree);

    RunResult run = tree.run("mireldon");
    EXPECT_EQ(run.signal, 0);
    EXPECT_TRUE(is_output_then_report(run.output,
                                      "root directory:\r\n" + tree.root_dos_path() +
                                          "\r\ncopying nfo to dir: B \r\nFile not found\r\n",
                                      c.message, "MIRELDON"))
        << run.output;
    // Nothing after the copy: the wrapper records a command once it is past its step.
    EXPECT_EQ(tree.recorded_commands().back(), "cd..");
    EXPECT_EQ(digest_beside_own_files(tree), before);
  }
}

// Under nohup a hang-up reaches every program of the run and ends none: B gets its copy and the
// run completes.
TEST(InterpreterEndTest, SignalIgnoredByTheUserStaysIgnoredInTheInterpreter) {
  TreeRun tree;
  write_file(tree.root() / "site.nfo", "info\r\n");
  fs::create_directory(tree.root() / "B");
  write_file(tree.root() / "B" / "site.nfo", "info\r\n");  // as the copy will leave it
  tree.wrap_interpreter("if [ \"$2\" = 'copy site.nfo B ' ]; then kill -HUP $$; fi");
  const std::string before = digest_beside_own_files(tree);

  test_support::ProgramRun run =
      run_by_shell(tree, "exec /usr/bin/nohup " + built_program("mireldon"));
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(
      run.out.ends_with("        1 file(s) copied\r\n\r\n\r\nsite.nfo copying completed\r\n"))
      << run.out;
  EXPECT_EQ(digest_beside_own_files(tree), before);
}

// Under a tight limit of open files a run either does all its work or ends with "Too many files",
// whether the limit bites at the start, as the interpreter starts or as the utility takes over
// the directory it hands back; never with a count of what it could not look at.
TEST(InterpreterEndTest, TooFewDescriptorsEndTheRunWithTheReport) {
  for (int limit = 9; limit <= 13; ++limit) {
    SCOPED_TRACE(limit);
    TreeRun tree;
    for (const char* name : {"a", "b", "c"}) fs::create_directory(tree.root() / name);
    write_file(tree.root() / "b" / "x", "x\r\n");
    const std::string outside = tree.outside_root();

    // Only the standard descriptors are open as the utility starts, as from a user's shell.
    test_support::ProgramRun run =
        run_by_shell(tree,
                     "for fd in $(ls /proc/$$/fd); do [ $fd -le 2 ] || eval \"exec $fd>&-\"; done; "
                     "ulimit -n " +
                         std::to_string(limit) + " && exec " + built_program("kestovan"));
    EXPECT_EQ(run.signal, 0);
    if (run.out.ends_with(" 2  empty directories found\r\n")) {
      EXPECT_EQ(run.status, 0);
      EXPECT_FALSE(fs::exists(tree.root() / "a"));
      EXPECT_FALSE(fs::exists(tree.root() / "c"));
    } else {
      EXPECT_EQ(run.out.find("empty directories found"), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("\r\nToo many files in module KESTOVAN at address "),
                std::string::npos)
          << run.out;
      EXPECT_EQ(run.status, 1);
    }
    EXPECT_EQ(read_file(tree.root() / "b" / "x"), "x\r\n");
    EXPECT_EQ(tree.outside_root(), outside);
  }
}

// The run holds its root: once it is there, folders above it that its user can no longer pass
// through change nothing.
TEST(InterpreterEndTest, RootWhoseParentCanNoLongerBeSearchedWorksAsAnyOther) {
  const passwd* nobody = getuid() == 0 ? getpwnam("nobody") : nullptr;
  if (getuid() == 0 && nobody == nullptr) GTEST_SKIP() << "no unprivileged user to run as";
  TreeRun tree("P/ROOT");
  for (const char* name : {"a", "b", "c"}) fs::create_directory(tree.root() / name);
  write_file(tree.root() / "b" / "x", "x\r\n");
  if (nobody != nullptr) {
    tree.run_as(nobody->pw_uid, nobody->pw_gid);
    ASSERT_EQ(::chown((tree.base() / "P").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  // Before every command the run's own user closes the folder above the root to itself.
  const fs::path closer = tree.base() / "closer.sh";
  write_file(closer, "#!/bin/sh\nchmod 0 '" + (tree.base() / "P").string() + "'\nexec '" +
                         tree.comspec() + "' \"$@\"\n");
  fs::permissions(closer, fs::perms(0755));
  const fs::perms open = fs::status(tree.base() / "P").permissions();
  const std::string before = tree.outside_root();

  RunResult run = tree.run("kestovan", {"PATH=/usr/bin:/bin", "COMSPEC=" + closer.string()});
  EXPECT_EQ(fs::status(tree.base() / "P").permissions(), fs::perms::none);
  fs::permissions(tree.base() / "P", open);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.output.ends_with(" 2  empty directories found\r\n")) << run.output;
  EXPECT_FALSE(fs::exists(tree.root() / "a"));
  EXPECT_TRUE(fs::exists(tree.root() / "b" / "x"));
  EXPECT_FALSE(fs::exists(tree.root() / "c"));
  EXPECT_EQ(tree.outside_root(), before);
}

}  // namespace
}  // namespace e2e
