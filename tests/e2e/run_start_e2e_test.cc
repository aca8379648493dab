// How a run finds its interpreter: the first environment entry that begins with exactly
// "COMSPEC=", otherwise "\COMMAND.COM" in the root of the drive.
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/report_match.h"
#include "tests/e2e/tree_run.h"
#include "tests/support/case_name.h"

namespace e2e {
namespace {

struct ComspecCase {
  const char* what;
  std::vector<std::string> entries;  // "<real>" stands for the built interpreter
  bool runs;
};

class ComspecTest : public testing::TestWithParam<ComspecCase> {};

TEST_P(ComspecTest, FirstExactEntryNamesTheInterpreter) {
  ASSERT_FALSE(fs::exists("/COMMAND.COM") || fs::exists("/command.com"))
      << "the drive's root holds an interpreter of its own";
  TreeRun tree;
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin"};
  for (std::string entry : GetParam().entries) {
    if (std::size_t at = entry.find("<real>"); at != std::string::npos) {
      entry.replace(at, 6, built_program("command.com"));
    }
    environment.push_back(entry);
  }

  RunResult run = tree.run("kestovan", environment);
  EXPECT_EQ(run.status, GetParam().runs ? 0 : 1);
  if (GetParam().runs) {
    EXPECT_EQ(run.output, "root directory:\r\n" + tree.root_dos_path() +
                              "\r\nFile not found\r\n 0  empty directories found\r\n");
  } else {
    EXPECT_TRUE(is_output_then_report(run.output, "root directory:\r\n", "Illegal function call",
                                      "KESTOVAN"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComspecTest,
    testing::Values(
        ComspecCase{"exact", {"COMSPEC=<real>"}, true},
        ComspecCase{"lower_case_not_taken", {"comspec=<real>"}, false},
        ComspecCase{"lower_case_passed_over", {"comspec=/nowhere", "COMSPEC=<real>"}, true},
        ComspecCase{"first_one_wins", {"COMSPEC=/nowhere/command.com", "COMSPEC=<real>"}, false},
        ComspecCase{"none", {}, false}),
    test_support::CaseName());

// An interpreter that can't be started is named for the user, with the host's reason, and a
// hint when COMSPEC is not set at all.
TEST(ComspecTest, InterpreterThatCantStartIsNamed) {
  ASSERT_FALSE(fs::exists("/COMMAND.COM") || fs::exists("/command.com"))
      << "the drive's root holds an interpreter of its own";
  const struct {
    std::vector<std::string> entries;
    const char* line;
  } cases[] = {
      {{}, "kestovan: cannot start /command.com: No such file or directory (set COMSPEC)\n"},
      {{"COMSPEC=/nowhere/command.com"},
       "kestovan: cannot start /nowhere/command.com: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    TreeRun tree;
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin"};
    environment.insert(environment.end(), c.entries.begin(), c.entries.end());
    const RunResult run = tree.run("kestovan", environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
  }
}

// An interpreter named from the current directory would be a program of the tree being treated
// (or of its parent), started as whoever runs the utility: the run ends before its first
// command and nothing changes.
TEST(ComspecTest, ValueNotFromTheRootIsNeverStarted) {
  for (const char* value :
       {"command.com", "C:command.com", "..\\command.com", "SUB\\command.com"}) {
    TreeRun tree;
    const std::string mark = (tree.base() / "started").string();
    for (const fs::path& planted : {tree.root() / "command.com", tree.base() / "command.com",
                                    tree.root() / "sub" / "command.com"}) {
      fs::create_directories(planted.parent_path());
      write_file(planted, "#!/bin/sh\necho planted >> " + mark + "\n");
      fs::permissions(planted, fs::perms::owner_all);
    }
    const std::string before = tree.parent_digest();

    RunResult run = tree.run("kestovan", {"PATH=/usr/bin:/bin", std::string("COMSPEC=") + value});
    EXPECT_EQ(run.status, 1) << value;
    EXPECT_TRUE(is_output_then_report(run.output, "root directory:\r\n", "Illegal function call",
                                      "KESTOVAN"))
        << value;
    EXPECT_FALSE(fs::exists(mark)) << value;
    EXPECT_EQ(tree.parent_digest(), before) << value;
  }
}

}  // namespace
}  // namespace e2e
