#include "common/command.h"

#include <signal.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/fake_console.h"
#include "tests/support/fake_env.h"

namespace common {
namespace {

using platform::Error;

struct ComspecCase {
  const char* what;
  std::vector<std::string> environment;
  std::string interpreter;  // host path
};

class FindInterpreterTest : public testing::TestWithParam<ComspecCase> {};

TEST_P(FindInterpreterTest, TakesTheFirstExactComspecEntry) {
  test_support::FakeEnv env;
  env.environment_block = GetParam().environment;
  std::string host_path;
  ASSERT_EQ(find_interpreter(env, &host_path), Error::kNone);
  EXPECT_EQ(host_path, GetParam().interpreter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindInterpreterTest,
    testing::Values(
        ComspecCase{"none", {"PATH=/bin"}, "/command.com"},
        ComspecCase{"host_path", {"COMSPEC=/opt/shell/command.com"}, "/opt/shell/command.com"},
        ComspecCase{"first_wins", {"COMSPEC=/first", "COMSPEC=/second"}, "/first"},
        ComspecCase{"lower_case_not_taken", {"comspec=/lower"}, "/command.com"},
        ComspecCase{"lower_case_passed_over", {"comspec=/lower", "COMSPEC=/upper"}, "/upper"},
        ComspecCase{"prefix_only", {"COMSPECX=/x", "XCOMSPEC=/y"}, "/command.com"},
        ComspecCase{"dos_path_from_root", {"COMSPEC=\\DOS.COM"}, "/dos.com"},
        ComspecCase{"dos_drive_root", {"COMSPEC=c:\\SHELL.COM"}, "/shell.com"}),
    test_support::CaseName());

// A value that is neither a host path nor a DOS path from the root of its drive would be looked
// up in the tree being treated: it is never started. Nor is one that does not resolve. A host
// path counts only from "/": "bin/command.com" would start a program of the tree.
TEST(FindInterpreterTest, ValueNotFromTheRootCantBeStarted) {
  for (const char* value :
       {"SHELL.COM", "C:SHELL.COM", "..\\SHELL.COM", "SUB\\SHELL.COM", ".\\SHELL.COM", "",
        "\\*.COM", "D:\\SHELL.COM", "bin/command.com", "./command.com"}) {
    test_support::FakeEnv env;
    env.environment_block = {std::string("COMSPEC=") + value};
    std::string host_path;
    EXPECT_EQ(find_interpreter(env, &host_path), Error::kIllegalFunctionCall) << value;
    EXPECT_EQ(host_path, "") << value;
  }
}

struct LengthCase {
  std::size_t length;
  Error error;
  std::size_t starts;
};

class CommandLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(CommandLengthTest, LongestCommandIs124Characters) {
  test_support::FakeEnv env;
  ConsoleOutput output(env, nullptr);
  std::string command = "echo " + std::string(GetParam().length - 6, 'x') + " ";
  ASSERT_EQ(command.size(), GetParam().length);
  std::string interpreter;
  int interrupted_by = -1;
  EXPECT_EQ(run_command(env, output, &interpreter, command, &interrupted_by), GetParam().error);
  EXPECT_EQ(interrupted_by, 0);
  ASSERT_EQ(env.started.size(), GetParam().starts);
  if (GetParam().starts == 1) {
    EXPECT_EQ(env.started[0].second, command);  // never cut or trimmed
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLengthTest,
                         testing::Values(LengthCase{124, Error::kNone, 1},
                                         LengthCase{125, Error::kIllegalFunctionCall, 0}));

TEST(RunCommandTest, LengthIsCheckedBeforeTheInterpreterIsLookedFor) {
  test_support::FakeEnv env;
  env.environment_block = {"COMSPEC=*"};
  test_support::FakeConsole console(80, 25);
  ConsoleOutput output(env, &console);
  std::string interpreter;
  int interrupted_by = -1;
  EXPECT_EQ(run_command(env, output, &interpreter, std::string(125, 'x'), &interrupted_by),
            Error::kIllegalFunctionCall);
  EXPECT_TRUE(console.command_starts.empty());
}

// A DOS path in COMSPEC names the interpreter from the directory of the run's first command;
// neither a later "cd" nor anything else moves it.
TEST(RunCommandTest, InterpreterIsFoundAtTheFirstCommandAndKeptForTheRun) {
  test_support::FakeEnv env;
  env.environment_block = {"COMSPEC=\\SHELL.COM"};
  ConsoleOutput output(env, nullptr);
  std::string interpreter;
  int interrupted_by = -1;
  ASSERT_EQ(run_command(env, output, &interpreter, "cd sub", &interrupted_by), Error::kNone);
  env.cwd = {"C:\\TREE\\SUB", "/tree/sub"};
  env.environment_block = {"COMSPEC=/elsewhere/command.com"};
  ASSERT_EQ(run_command(env, output, &interpreter, "dir", &interrupted_by), Error::kNone);
  ASSERT_EQ(env.started.size(), 2u);
  EXPECT_EQ(env.started[0].first, "/shell.com");
  EXPECT_EQ(env.started[1].first, "/shell.com");
}

struct StartCase {
  Error reported;
  Error error;
};

class StartFailureTest : public testing::TestWithParam<StartCase> {};

TEST_P(StartFailureTest, ConsoleIsGivenBackAndTheErrorReported) {
  test_support::FakeEnv env;
  env.start_result = GetParam().reported;
  test_support::FakeConsole console(80, 25);
  ConsoleOutput output(env, &console);
  console.command_ends.push_back(platform::Position{4, 1});
  std::string interpreter;
  int interrupted_by = -1;
  EXPECT_EQ(run_command(env, output, &interpreter, "cd", &interrupted_by), GetParam().error);
  EXPECT_EQ(interrupted_by, 0);
  EXPECT_EQ(console.command_starts.size(), 1u);
  EXPECT_TRUE(console.command_ends.empty());  // end_command was asked
}

INSTANTIATE_TEST_SUITE_P(Cases, StartFailureTest,
                         testing::Values(StartCase{Error::kOutOfMemory, Error::kOutOfMemory},
                                         StartCase{Error::kIllegalFunctionCall,
                                                   Error::kIllegalFunctionCall}));

// What the interpreter told of its console output reaches the console, or that it told nothing.
TEST(RunCommandTest, ConsoleLearnsWhatTheInterpreterTold) {
  test_support::FakeEnv env;
  test_support::FakeConsole console(80, 25);
  ConsoleOutput output(env, &console);
  std::string interpreter;
  int interrupted_by = 0;
  ASSERT_EQ(run_command(env, output, &interpreter, "cd", &interrupted_by), Error::kNone);
  env.console_facts = platform::ConsoleFacts{true, 1, 0, 14};
  ASSERT_EQ(run_command(env, output, &interpreter, "del kestovan.log", &interrupted_by),
            Error::kNone);
  EXPECT_EQ(console.told, (std::vector<std::optional<platform::ConsoleFacts>>{
                              std::nullopt, platform::ConsoleFacts{true, 1, 0, 14}}));
}

// The interrupt is passed up once the console has the cursor back below the command's output.
TEST(RunCommandTest, InterruptIsReportedAfterTheConsoleIsGivenBack) {
  test_support::FakeEnv env;
  env.ended_by = SIGINT;
  test_support::FakeConsole console(80, 25);
  ConsoleOutput output(env, &console);
  console.command_ends.push_back(platform::Position{4, 1});
  std::string interpreter;
  int interrupted_by = 0;
  EXPECT_EQ(run_command(env, output, &interpreter, "dir > dirtemp.tmp", &interrupted_by),
            Error::kNone);
  EXPECT_EQ(interrupted_by, SIGINT);
  EXPECT_TRUE(console.command_ends.empty());
}

// An interpreter that another signal ended did not finish its command: the utility's own stop
// signal ends the run when it got one too (a whole process group hit), otherwise the command
// fails.
TEST(RunCommandTest, InterpreterEndedByAnotherSignalFailsItsCommand) {
  struct Case {
    int ended_by;
    int stop;
    Error error;
    int interrupted_by;
  } cases[] = {
      {SIGSEGV, 0, Error::kDeviceIoError, 0}, {SIGKILL, 0, Error::kDeviceIoError, 0},
      {SIGXFSZ, 0, Error::kDiskFull, 0},      {SIGTERM, SIGTERM, Error::kNone, SIGTERM},
      {SIGHUP, SIGHUP, Error::kNone, SIGHUP}, {SIGKILL, SIGINT, Error::kNone, SIGINT},
      {0, SIGTERM, Error::kNone, 0},  // finished: the run ends before its next command
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ended_by);
    test_support::FakeEnv env;
    env.ended_by = c.ended_by;
    env.stop = c.stop;
    ConsoleOutput output(env, nullptr);
    std::string interpreter;
    int interrupted_by = -1;
    EXPECT_EQ(run_command(env, output, &interpreter, "copy site.nfo B ", &interrupted_by), c.error);
    EXPECT_EQ(interrupted_by, c.interrupted_by);
  }
}

}  // namespace
}  // namespace common
