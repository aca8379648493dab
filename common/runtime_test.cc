/*
 * Drives a Runtime against a fake environment, and in some tests a fake console, and checks what
 * is left behind: bytes on standard output and standard error, file contents, commands started,
 * screen rows. The ends of a run are [[noreturn]], so the fake environment leaves them by
 * throwing; the helpers run and signal_ending turn that exception into a status or a signal. The
 * fakes outlive the end, which lets a test look at them afterwards. Tests in between set the
 * fakes' fields to bring about a failure, a stop signal or a full disk.
 */
#include "common/runtime.h"

#include <signal.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <source_location>
#include <string>

#include <gtest/gtest.h>

#include "common/error_place.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_console.h"
#include "tests/support/fake_env.h"

namespace common {
namespace {

using platform::Error;

// Runs `steps` until the run ends; the exit status, or nothing when it did not end.
std::optional<int> run(const std::function<void()>& steps) {
  // The exception unwinds out of the step that ended the run, so the steps listed after it in the
  // lambda are skipped, as they would be in a real process that has ended.
  try {
    steps();
  } catch (const test_support::FakeEnv::Exit& exit) {
    return exit.status;
  }
  return std::nullopt;
}

// Runs `steps` until the run ends by a signal; the signal, or nothing when it did not end so.
std::optional<int> signal_ending(const std::function<void()>& steps) {
  // Catches the other kind of end than run does; a test picks the helper by how it expects the run
  // to end.
  try {
    steps();
  } catch (const test_support::FakeEnv::EndBySignal& end) {
    return end.signal;
  }
  return std::nullopt;
}

// A run whose standard output is redirected, so the null console is allowed. env_ stands before
// runtime_ because members are built in order and destroyed in reverse: the Runtime keeps a
// reference to the environment and needs it for its whole life.
class RedirectedRuntimeTest : public testing::Test {
 protected:
  test_support::FakeEnv env_;
  Runtime runtime_{env_, nullptr, "KESTOVAN"};
};

TEST_F(RedirectedRuntimeTest, PrintsLinesWithCrLfAndClearsNothing) {
  runtime_.clear_screen();
  runtime_.print_line("root directory:");
  runtime_.print_count(0);
  runtime_.print_line(" empty directories found");
  runtime_.print_line("");
  // print_count puts a blank on both sides of the number, giving " 0 ", and the next text starts
  // with a blank of its own, hence two blanks after the 0. The empty print_line adds a bare CR LF,
  // and clear_screen adds no bytes.
  EXPECT_EQ(env_.stdout_bytes, "root directory:\r\n 0  empty directories found\r\n\r\n");
}

TEST_F(RedirectedRuntimeTest, FatalErrorReportBytesAndEnd) {
  // filelist.lst exists, so channel 1 is open when the later step fails; dirtemp.tmp does not
  // exist, which is the failure itself.
  env_.files["/tree/filelist.lst"] = "x\r\n";
  std::source_location at;
  std::optional<int> status = run([&] {
    runtime_.open_input("filelist.lst", 1);
    runtime_.open_output("kestovan.log", 5);
    runtime_.write_line(5, "A  is an empty dir...deleting");
    // Taken into a variable and passed on in place of the default argument, so the expected
    // address can be worked out from the very location the report uses.
    at = std::source_location::current();
    runtime_.open_input("dirtemp.tmp", 2, at);
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(env_.stdout_bytes,
            "\r\nFile not found in module KESTOVAN at address " + error_place(at) + "\r\n");
  // Neither channel was closed by a step, so the fatal end must have closed both, and the line
  // written to channel 5 must have reached the log through that.
  EXPECT_TRUE(env_.open_files().empty());
  EXPECT_EQ(env_.files["/tree/kestovan.log"], "A  is an empty dir...deleting\r\n");
}

TEST_F(RedirectedRuntimeTest, SameStepGivesTheSamePlace) {
  std::string reports;
  for (int i = 0; i < 2; ++i) {
    env_.stdout_bytes.clear();
    // Channel 9 was never opened, so the read fails. Both passes of the loop go through this one
    // call, so the default location is the same each time.
    run([&] { runtime_.read_line(9); });
    reports += env_.stdout_bytes;
  }
  // The string holds the two reports one after the other; if they are alike, each is exactly half
  // of it.
  EXPECT_EQ(reports.substr(0, reports.size() / 2), reports.substr(reports.size() / 2));
}

TEST_F(RedirectedRuntimeTest, EndProgramClosesChannelsAndPrintsNothing) {
  std::optional<int> status = run([&] {
    runtime_.open_output("kestovan.log", 5);
    runtime_.write_line(5, "kept");
    runtime_.end_program();
  });
  // The log was still open at end_program, so its line being in the file shows that the normal end
  // writes channels out.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(env_.stdout_bytes, "");
  EXPECT_EQ(env_.files["/tree/kestovan.log"], "kept\r\n");
  EXPECT_TRUE(env_.open_files().empty());
}

// The user's interrupt of a command ends the run by the same signal, silently, with what was
// written so far in the files, even when a file can't be closed cleanly.
TEST(InterruptTest, InterruptedCommandEndsTheRunByItsSignal) {
  // The second case makes closing a file fail as well. An end by signal must ignore that: the run
  // still ends by SIGQUIT, not with a "Disk full" report and status 1.
  struct Case {
    int signal;
    Error close_result;
  } cases[] = {{SIGINT, Error::kNone}, {SIGQUIT, Error::kDiskFull}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    test_support::FakeEnv env;
    Runtime runtime(env, nullptr, "KESTOVAN");
    env.close_result = c.close_result;
    std::optional<int> signal = signal_ending([&] {
      runtime.open_output("kestovan.log", 5);
      runtime.write_line(5, "A  is an empty dir...deleting");
      runtime.run_command("cd B ");
      // Set after the first command, so "cd B " runs normally and the "dir" command is the one
      // interrupted. The "del" after it must not start.
      env.ended_by = c.signal;
      runtime.run_command("dir > dirtemp.tmp");
      runtime.run_command("del dirtemp.tmp");
    });
    EXPECT_EQ(signal, c.signal);
    EXPECT_EQ(env.files["/tree/kestovan.log"], "A  is an empty dir...deleting\r\n");
    EXPECT_TRUE(env.open_files().empty());
    EXPECT_EQ(env.stdout_bytes, "");
    // The last command started is the interrupted one, which shows that the run ended right after
    // it.
    EXPECT_EQ(env.started.back().second, "dir > dirtemp.tmp");
  }
}

// A stop signal that arrives while a command runs ends the run before the next command: the
// command in progress finishes, nothing starts after it, the log is complete on disk.
TEST(StopSignalTest, EndsTheRunBeforeTheNextCommand) {
  for (int stop : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(stop);
    test_support::FakeEnv env;
    Runtime runtime(env, nullptr, "KESTOVAN");
    env.on_command = [&](std::string_view command) {
      // Sets the signal while the command is in progress, which is the case of a signal that must
      // wait until the command has finished.
      if (command == "del dirtemp.tmp") env.stop = stop;
    };
    std::optional<int> signal = signal_ending([&] {
      runtime.open_output("kestovan.log", 5);
      runtime.write_line(5, "A  is an empty dir...deleting");
      runtime.run_command("del dirtemp.tmp");
      // Printing does not look for a stop signal, so this line still comes out; the next
      // run_command does, and ends the run before "cd.." starts.
      runtime.print_line("still printed");
      runtime.run_command("cd..");
    });
    EXPECT_EQ(signal, stop);
    EXPECT_EQ(env.files["/tree/kestovan.log"], "A  is an empty dir...deleting\r\n");
    EXPECT_TRUE(env.open_files().empty());
    EXPECT_EQ(env.stdout_bytes, "still printed\r\n");
    EXPECT_EQ(env.started.back().second, "del dirtemp.tmp");
  }
}

// After the last command the signal still decides how the run ends, whichever way it ends.
TEST(StopSignalTest, EndsTheRunAtItsEnd) {
  for (bool failed : {false, true}) {
    SCOPED_TRACE(failed);
    test_support::FakeEnv env;
    // With both streams on the console, fatal_error gets as far as its wait for a key, which a
    // pending stop signal has to cut short. The flags are set before the Runtime is made because
    // it fixes them then.
    env.stdin_console = env.stdout_console = true;
    test_support::FakeConsole console(80, 25);
    Runtime runtime(env, &console, "KESTOVAN");
    env.stop = SIGHUP;
    std::optional<int> signal = signal_ending([&] {
      runtime.open_output("kestovan.log", 5);
      runtime.write_line(5, "line");
      // fatal_error does not return, so end_program below is reached only in the other case.
      if (failed) runtime.fatal_error(Error::kDiskFull);
      runtime.end_program();
    });
    EXPECT_EQ(signal, SIGHUP);
    EXPECT_EQ(env.files["/tree/kestovan.log"], "line\r\n");
    EXPECT_TRUE(console.restored_at.has_value());
  }
}

TEST_F(RedirectedRuntimeTest, DiskFullAtTheEndIsReported) {
  // The line takes 5 bytes with its CR LF ("abc" and 2 more) and there is room for 2. The failure
  // shows when end_program closes the channel, and it must turn status 0 into a report and status
  // 1.
  env_.disk_room = 2;
  std::optional<int> status = run([&] {
    runtime_.open_output("kestovan.log", 5);
    runtime_.write_line(5, "abc");
    runtime_.end_program();
  });
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(env_.stdout_bytes.starts_with("\r\nDisk full in module KESTOVAN"))
      << env_.stdout_bytes;
}

// The host's line of a report names the program, the step, the path and the host's reason (the
// message where the host gave none), and goes to standard error when the output is redirected.
struct HostLineCase {
  // `what` labels the case, `step` prepares the fake and then fails, and `line` is the expected
  // host line without its line end.
  const char* what;
  std::function<void(test_support::FakeEnv&, Runtime&)> step;
  const char* line;
};

class HostLineTest : public testing::TestWithParam<HostLineCase> {};

TEST_P(HostLineTest, NamesStepPathAndReason) {
  test_support::FakeEnv env;
  Runtime runtime(env, nullptr, "KESTOVAN");
  EXPECT_EQ(run([&] { GetParam().step(env, runtime); }), 1);
  // The host's line ends in a bare LF on standard error, while the report on standard output uses
  // CR LF.
  EXPECT_EQ(env.stderr_bytes, std::string(GetParam().line) + "\n");
  EXPECT_TRUE(env.stdout_bytes.starts_with("\r\n")) << env.stdout_bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostLineTest,
    testing::Values(
        HostLineCase{
            "no_interpreter",
            [](test_support::FakeEnv& e, Runtime& r) {
              // With no COMSPEC given, the interpreter falls back to /command.com and the line
              // adds the hint to set it; the next case names an interpreter and gets no hint.
              e.start_result = Error::kIllegalFunctionCall;
              e.error_number = ENOENT;
              r.run_command("cd");
            },
            "kestovan: cannot start /command.com: No such file or directory (set COMSPEC)"},
        HostLineCase{"named_interpreter",
                     [](test_support::FakeEnv& e, Runtime& r) {
                       e.environment_block = {"COMSPEC=/bin/cmd"};
                       e.start_result = Error::kIllegalFunctionCall;
                       e.error_number = EACCES;
                       r.run_command("cd");
                     },
                     "kestovan: cannot start /bin/cmd: Permission denied"},
        HostLineCase{"reason_not_known",
                     [](test_support::FakeEnv&, Runtime& r) { r.open_input("f.lst", 1); },
                     "kestovan: cannot open /tree/f.lst: File not found"},
        HostLineCase{"read_past_end",
                     [](test_support::FakeEnv& e, Runtime& r) {
                       // An empty file opens without error, and its first read is already past the
                       // end. That is no error of the host, so the line carries the DOS message
                       // instead of a host reason.
                       e.files["/tree/f.lst"] = "";
                       r.open_input("f.lst", 1);
                       r.read_line(1);
                     },
                     "kestovan: cannot read /tree/f.lst: Input past end of file"},
        HostLineCase{"write_refused",
                     [](test_support::FakeEnv& e, Runtime& r) {
                       // The refused write is not noticed at write_line but when the channel is
                       // closed, which is why the line says "cannot close".
                       e.disk_room = 0;
                       e.error_number = ENOSPC;
                       r.open_output("k.log", 5);
                       r.write_line(5, "x");
                       r.close_channel(5);
                     },
                     "kestovan: cannot close /tree/k.log: No space left on device"}),
    test_support::CaseName());

// The error number each facility ends the run with, shown by its message.
struct FailureCase {
  const char* what;
  std::function<void(test_support::FakeEnv&, Runtime&)> step;
  const char* message;
};

class FacilityFailureTest : public testing::TestWithParam<FailureCase> {};

// The module name differs from the other tests' here, so the report must take it from the
// constructor's argument.
TEST_P(FacilityFailureTest, EndsTheRunWithTheReport) {
  test_support::FakeEnv env;
  Runtime runtime(env, nullptr, "MIRELDON");
  EXPECT_EQ(run([&] { GetParam().step(env, runtime); }), 1);
  EXPECT_TRUE(env.stdout_bytes.starts_with("\r\n" + std::string(GetParam().message) +
                                           " in module MIRELDON at address "))
      << env.stdout_bytes;
}

INSTANTIATE_TEST_SUITE_P(Cases, FacilityFailureTest,
                         testing::Values(FailureCase{"long_command",
                                                     [](test_support::FakeEnv&, Runtime& r) {
                                                       r.run_command(std::string(125, 'c'));
                                                     },
                                                     "Illegal function call"},
                                         FailureCase{"no_memory",
                                                     [](test_support::FakeEnv& e, Runtime& r) {
                                                       e.start_result = Error::kOutOfMemory;
                                                       r.run_command("cd");
                                                     },
                                                     "Out of memory"},
                                         FailureCase{"bad_channel",
                                                     [](test_support::FakeEnv&, Runtime& r) {
                                                       r.write_line(0, "x");
                                                     },
                                                     "Bad file name or number"},
                                         FailureCase{"past_end",
                                                     [](test_support::FakeEnv& e, Runtime& r) {
                                                       // The text has no CR LF at its end and still counts
                                                       // as a line: the first read returns it, and the
                                                       // second one fails.
                                                       e.files["/tree/f.lst"] = "last";
                                                       r.open_input("f.lst", 1);
                                                       r.read_line(1);
                                                       r.read_line(1);
                                                     },
                                                     "Input past end of file"},
                                         FailureCase{"remove_without_descriptors",
                                                     [](test_support::FakeEnv& e, Runtime& r) {
                                                       // Running out of descriptors concerns the whole run,
                                                       // so it is fatal, unlike the refusals that
                                                       // remove_directory hands back to its caller.
                                                       e.remove_result = Error::kTooManyFiles;
                                                       (void)r.remove_directory("SUB ");
                                                     },
                                                     "Too many files"}),
                         test_support::CaseName());

TEST_F(RedirectedRuntimeTest, RemoveDirectoryPassesTheNameExactly) {
  // The blank at the end is part of the entry's name and must reach the environment; without it
  // another directory would be named.
  EXPECT_EQ(runtime_.remove_directory("games "), Error::kNone);
  EXPECT_EQ(env_.removed, std::vector<std::string>{"games "});
}

// A removal the host refuses (the directory holds something, a mount point in use, the name no
// longer holds) is the subdirectory's, not the run's: it comes back, and the run goes on.
TEST_F(RedirectedRuntimeTest, RemoveDirectoryGivesTheHostsRefusalBack) {
  for (Error refusal : {Error::kPathFileAccessError, Error::kPathNotFound}) {
    env_.remove_result = refusal;
    // The inner check sees the refusal returned, and the nullopt shows that no end of the run was
    // thrown.
    EXPECT_EQ(run([&] { EXPECT_EQ(runtime_.remove_directory("SUB "), refusal); }), std::nullopt);
  }
  EXPECT_EQ(env_.stdout_bytes, "");
}

// The room for a copy: the size limit, and the free room with the old copy's own size.
TEST_F(RedirectedRuntimeTest, HasRoomCountsTheOldFileAsFreed) {
  env_.files["/tree/site.nfo"] = std::string(10, 'o');
  env_.disk_room = 5;
  env_.size_limit = 20;
  // The name matches site.nfo whatever its case. Its 10 bytes count as freed, so with 5 free there
  // is room for 15, which is also within the limit of 20; 16 is one too many. NEW.NFO replaces
  // nothing, so it has just the 5 free bytes and 6 do not fit.
  EXPECT_TRUE(runtime_.has_room("SITE.NFO", 15));
  EXPECT_FALSE(runtime_.has_room("SITE.NFO", 16));
  EXPECT_FALSE(runtime_.has_room("NEW.NFO", 6));
  EXPECT_FALSE(runtime_.has_room("SITE.NFO", 21));
}

// A kept subdirectory gets its line, and the run ends with status 1 however it goes on.
TEST_F(RedirectedRuntimeTest, AKeptEntryMakesTheEndStatusOne) {
  // Ending the run with nothing kept gives 0 first. The same Runtime can be used again below
  // because the fake's end is an exception.
  EXPECT_EQ(run([&] { runtime_.end_program(); }), 0);
  EXPECT_EQ(run([&] {
              runtime_.keep_entry("SUB ", "Access denied");
              runtime_.print_line("done");
              runtime_.end_program();
            }),
            1);
  // The entry's own trailing blank is followed by the one that starts " kept: ", hence two blanks
  // after SUB.
  EXPECT_EQ(env_.stdout_bytes, "SUB  kept: Access denied\r\ndone\r\n");
}

// Holds no Runtime: each test builds its own after adjusting the fakes, since the console flags
// are fixed when a Runtime is made.
class ScreenRuntimeTest : public testing::Test {
 protected:
  ScreenRuntimeTest() {
    env_.stdin_console = true;
    env_.stdout_console = true;
  }
  test_support::FakeEnv env_;
  test_support::FakeConsole console_{80, 25};
};

TEST_F(ScreenRuntimeTest, FatalErrorOnTheScreenWaitsForAKey) {
  Runtime runtime(env_, &console_, "KESTOVAN");
  std::source_location at = std::source_location::current();
  EXPECT_EQ(run([&] {
              runtime.clear_screen();
              runtime.print_line("root directory:");
              runtime.fatal_error(Error::kPathNotFound, at);
            }),
            1);
  // The printed line takes row 1 and leaves the cursor on row 2. The fatal end's first CR LF
  // leaves that row blank, the host's line takes row 3 and the report row 4; another blank row
  // comes before the prompt on row 6.
  EXPECT_EQ(console_.row_text(1), "root directory:");
  EXPECT_EQ(console_.row_text(2), "");
  // At a terminal the host's line stands on the console, just above the report.
  EXPECT_EQ(console_.row_text(3), "kestovan: Path not found in /tree");
  // fatal_error was called directly, with no facility's step under way, so the host's line above
  // names the current directory and not a file.
  EXPECT_EQ(console_.row_text(4),
            "Path not found in module KESTOVAN at address " + error_place(at));
  EXPECT_EQ(console_.row_text(5), "");
  EXPECT_EQ(console_.row_text(6), "Hit any key to return to system");
  EXPECT_EQ(console_.key_waits, 1);
  // The CR LF after the key moves the cursor from the prompt to the start of row 7, where the
  // console is given back.
  EXPECT_EQ(console_.restored_at, (platform::Position{7, 1}));
  EXPECT_EQ(env_.stdout_bytes, "");
  EXPECT_EQ(env_.stderr_bytes, "");
}

TEST_F(ScreenRuntimeTest, RedirectedInputMeansNoWait) {
  env_.stdin_console = false;
  Runtime runtime(env_, &console_, "KESTOVAN");
  EXPECT_EQ(run([&] { runtime.fatal_error(Error::kDiskFull); }), 1);
  EXPECT_EQ(console_.key_waits, 0);
  EXPECT_EQ(console_.row_text(2), "kestovan: Disk full in /tree");
  EXPECT_EQ(console_.row_text(3).substr(0, 9), "Disk full");
  // The prompt would stand here: nothing was printed first, so the host's line is on row 2, the
  // report on row 3 and row 4 would be the blank one.
  EXPECT_EQ(console_.row_text(5), "");
}

TEST_F(ScreenRuntimeTest, InterruptedCommandLeavesTheConsoleBelowItsOutput) {
  Runtime runtime(env_, &console_, "KESTOVAN");
  // Where the command leaves the cursor. The run must take over that position and restore the
  // console there, writing nothing more, so the command's output is not overwritten.
  console_.command_ends.push_back(platform::Position{4, 1});
  env_.ended_by = SIGINT;
  EXPECT_EQ(signal_ending([&] {
              runtime.print_line("checking dir: B ");
              runtime.run_command("dir > dirtemp.tmp");
            }),
            SIGINT);
  EXPECT_EQ(console_.restored_at, (platform::Position{4, 1}));
  EXPECT_EQ(console_.key_waits, 0);
  EXPECT_EQ(console_.row_text(2), "");
  EXPECT_EQ(env_.stdout_bytes, "");
}

// A terminal without a screen gets the lines as redirected output does, and still its modes
// around commands and its key.
TEST_F(ScreenRuntimeTest, ConsoleWithoutAScreenGetsPlainLines) {
  console_.screen = false;
  Runtime runtime(env_, &console_, "KESTOVAN");
  std::source_location at = std::source_location::current();
  EXPECT_EQ(run([&] {
              runtime.clear_screen();
              runtime.print_line("root directory:");
              runtime.run_command("cd");
              runtime.fatal_error(Error::kDiskFull, at);
            }),
            1);
  // The host's line is part of standard output here, with CR LF, because standard output is still
  // the console; it would go to standard error if redirected. clear_screen leaves no trace.
  EXPECT_EQ(env_.stdout_bytes,
            "root directory:\r\n\r\nkestovan: Disk full in /tree\r\nDisk full in module KESTOVAN "
            "at address " +
                error_place(at) + "\r\n\r\nHit any key to return to system\r\n");
  // The console is still involved around the one command and for the key, although no row of it is
  // written.
  EXPECT_EQ(console_.command_starts.size(), 1u);
  EXPECT_EQ(console_.told.size(), 1u);
  EXPECT_EQ(console_.key_waits, 1);
  EXPECT_TRUE(console_.restored_at.has_value());
  EXPECT_EQ(console_.row_text(1), "");
}

TEST_F(ScreenRuntimeTest, CommandOutputComesBetweenTheLines) {
  Runtime runtime(env_, &console_, "MIRELDON");
  // The command starts on row 2, below the first line, and ends on row 3, so the next line printed
  // must go to row 3.
  console_.command_ends.push_back(platform::Position{3, 1});
  runtime.print_line("root directory:");
  runtime.run_command("cd");
  runtime.print_line("copying nfo to dir: A ");
  EXPECT_EQ(console_.command_starts, (std::vector<platform::Position>{{2, 1}}));
  // The printed text ends in a blank, which row_text leaves out.
  EXPECT_EQ(console_.row_text(3), "copying nfo to dir: A");
}

}  // namespace
}  // namespace common
