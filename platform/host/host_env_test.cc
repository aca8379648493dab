#include "platform/host/host_env.h"

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/handover.h"
#include "tests/support/built_program.h"
#include "tests/support/cwd_guard.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Runs in a fresh directory that is also the HostEnv's current directory; puts the working
// directory back.
class HostEnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::current_path(dir_.path());
    env_.emplace();
    start_ = env_->current_directory();
  }

  std::string path(const std::string& name) const { return dir_.host(name); }
  // An interpreter stand-in: a shell script with `body`.
  std::string make_script(const std::string& name, const std::string& body) const {
    test_support::write_file(path(name), "#!/bin/sh\n" + body + "\n");
    EXPECT_EQ(::chmod(path(name).c_str(), 0755), 0);
    return path(name);
  }
  std::string contents(const std::string& name) const {
    return test_support::read_file(path(name));
  }

  // The guard restores the working directory before the directory goes.
  test_support::TempDir dir_{"host_env_test"};
  test_support::CwdGuard cwd_;
  std::optional<HostEnv> env_;
  DosDir start_;
  InterpreterEnd end_;
};

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

std::vector<std::string> entries_named(const std::vector<std::string>& env, std::string name) {
  std::vector<std::string> found;
  std::copy_if(env.begin(), env.end(), std::back_inserter(found),
               [&](const std::string& e) { return e.starts_with(name + "="); });
  return found;
}

// The room for a file of a given size in the current directory: the file size limit and the
// free room decide, and the blocks of the file it replaces count as free.
TEST_F(HostEnvTest, RoomForAFileFollowsTheSizeLimitAndTheFreeRoom) {
  test_support::write_file(path("old.nfo"), std::string(8 << 20, 'x'));
  DosFile old_copy;
  ASSERT_EQ(env_->resolve_file("OLD.NFO", &old_copy), Error::kNone);
  DosFile missing;
  ASSERT_EQ(env_->resolve_file("NEW.NFO", &missing), Error::kNone);
  EXPECT_EQ(env_->check_room(missing, 4096), Error::kNone);
  // Far more than any disk here holds.
  EXPECT_EQ(env_->check_room(missing, std::uint64_t{1} << 62), Error::kDiskFull);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 8192;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const Error at_limit = env_->check_room(missing, 8192);
  const Error past_limit = env_->check_room(old_copy, 8193);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  EXPECT_EQ(at_limit, Error::kNone);
  EXPECT_EQ(past_limit, Error::kDiskFull);

  // Half the old copy above the free room: only its blocks make it fit (a margin wide enough
  // for what others write meanwhile).
  struct statvfs vfs {};
  ASSERT_EQ(::statvfs(path("").c_str(), &vfs), 0);
  const std::uint64_t free =
      std::uint64_t{::geteuid() == 0 ? vfs.f_bfree : vfs.f_bavail} * vfs.f_frsize;
  EXPECT_EQ(env_->check_room(missing, free + (4 << 20)), Error::kDiskFull);
  EXPECT_EQ(env_->check_room(old_copy, free + (4 << 20)), Error::kNone);
}

TEST_F(HostEnvTest, InterpreterGetsCommandAsOneArgumentAndDirectoryInEnvironment) {
  std::string script = make_script("record", "printf '%s\\n' \"$#\" \"$1\" > " + path("args") +
                                                 "\nprintf '%s' \"$2\" > " + path("command") +
                                                 "\ncat /proc/$$/environ > " + path("environ"));
  ::setenv(kCurrentDirVariable, "stale", 1);
  ::setenv("HOST_ENV_TEST_PROBE", "kept", 1);
  env_.emplace();                     // takes the environment as it is now
  ::unsetenv("HOST_ENV_TEST_PROBE");  // a run never changes it; a HostEnv keeps what it took

  ASSERT_EQ(env_->run_interpreter(script, "dir *. > filelist.lst ", &end_), Error::kNone);
  ::unsetenv(kCurrentDirVariable);

  EXPECT_EQ(contents("args"), "2\n/C\n");
  EXPECT_EQ(contents("command"), "dir *. > filelist.lst ");
  std::vector<std::string> passed = split(contents("environ"), '\0');
  EXPECT_EQ(
      entries_named(passed, kCurrentDirVariable),
      std::vector<std::string>{std::string(kCurrentDirVariable) + "=" + encode_directory(start_)});
  EXPECT_EQ(entries_named(passed, kHandoverFdVariable).size(), 1u);
  EXPECT_EQ(entries_named(passed, "HOST_ENV_TEST_PROBE"),
            std::vector<std::string>{"HOST_ENV_TEST_PROBE=kept"});
}

// Only the root directory, or the subdirectory of it that the text names, is taken, and only
// when the directory that came with the text is, by identity, the one that stands there now: a
// directory moved out of the tree or put in another's place is never taken under the tree's
// name, nor any other spelling of a path.
// A directory text that is refused gets the reason for the screen.
TEST_F(HostEnvTest, DirectoryHandedBackBecomesCurrentOnlyWhereTheTextLeads) {
  fs::create_directory(path("sub"));
  fs::create_directory(path("sub/deeper"));
  fs::create_directory(path("other"));
  fs::create_directory_symlink("sub", path("linked"));
  test_support::TempDir outside("host_env_outside");
  const DosDir sub{start_.dos + "\\SUB", path("sub")};
  constexpr const char* kWithout = ": it came without the directory";
  constexpr const char* kNotIt = ": not the directory of that name now";
  // A stand-in that hands back `dos` and `host` with the directory `sent` (none when empty).
  auto handing = [&](const std::string& dos, const std::string& host, const std::string& sent) {
    std::string body = "STAND_IN_DOS='" + dos + "' STAND_IN_HOST='" + host + "' ";
    if (!sent.empty()) body += "STAND_IN_DIR='" + sent + "' ";
    return body + "exec " HAND_BACK_STAND_IN;
  };
  struct Case {
    const char* what;
    DosDir from;
    std::string body;
    bool moves;
    const char* refused;  // why the hand-back was refused, as the line says; "" for none
  } cases[] = {
      {"nothing handed back", start_, "exit 0", false, ""},
      {"crashed", start_, "kill -KILL $$", false, ""},
      {"not a directory text", start_, handing("junk", path("sub"), path("sub")), false, ""},
      {"the subdirectory", start_, handing(sub.dos, sub.host, sub.host), true, ""},
      {"no directory sent", start_, handing(sub.dos, sub.host, ""), false, kWithout},
      {"another directory sent", start_, handing(sub.dos, sub.host, path("other")), false, kNotIt},
      {"two levels down", start_,
       handing(sub.dos + "\\DEEPER", path("sub/deeper"), path("sub/deeper")), false, kNotIt},
      {"through ..", start_, handing(sub.dos, path("sub/.."), start_.host), false, kNotIt},
      {"through .", start_, handing(start_.dos + "\\.", path("."), start_.host), false, ""},
      {"through a link", start_, handing(start_.dos + "\\LINKED", path("linked"), path("sub")),
       false, kNotIt},
      {"trailing slash", start_, handing(sub.dos, path("sub") + "/", sub.host), false, kNotIt},
      {"out of the tree", start_,
       handing("C:\\OUTSIDE", outside.path().string(), outside.path().string()), false, kNotIt},
      {"back to the root", sub, handing(start_.dos, start_.host, start_.host), true, ""},
      {"root named, another directory sent", sub,
       handing(start_.dos, start_.host, path("sub/deeper")), false, kNotIt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::current_path(dir_.path());
    env_.emplace();
    if (c.from.host != start_.host) {
      ASSERT_EQ(env_->run_interpreter(
                    make_script("interpreter", handing(c.from.dos, c.from.host, c.from.host)),
                    "cd sub", &end_),
                Error::kNone);
      ASSERT_EQ(env_->current_directory().host, c.from.host);
    }
    ASSERT_EQ(env_->run_interpreter(make_script("interpreter", c.body), "cd", &end_), Error::kNone);
    EXPECT_TRUE(end_.refused_hand_back.ends_with(c.refused)) << end_.refused_hand_back;
    EXPECT_EQ(end_.refused_hand_back.empty(), *c.refused == '\0') << end_.refused_hand_back;
    const DosDir expected = !c.moves ? c.from : c.from.host == start_.host ? sub : start_;
    EXPECT_EQ(env_->current_directory().dos, expected.dos);
    EXPECT_EQ(env_->current_directory().host, expected.host);
    EXPECT_EQ(fs::current_path().string(), expected.host);
  }
}

// The start is made current again through the handle held on it since the start: from a
// current directory moved out of it, and whatever stands at the start's path by now.
TEST_F(HostEnvTest, ReturnToStartTakesTheDirectoryHeldNotItsPath) {
  fs::create_directory(path("sub"));
  DirIdentity started;
  ASSERT_TRUE(env_->current_identity(&started));
  const std::string hand_back_sub = "STAND_IN_DOS='" + start_.dos + "\\SUB' STAND_IN_HOST='" +
                                    path("sub") + "' STAND_IN_DIR='" + path("sub") +
                                    "' exec " HAND_BACK_STAND_IN;
  ASSERT_EQ(env_->run_interpreter(make_script("interpreter", hand_back_sub), "cd sub", &end_),
            Error::kNone);
  ASSERT_EQ(env_->current_directory().host, path("sub"));
  test_support::TempDir outside("host_env_outside");
  const fs::path away = outside.path() / "away";
  fs::rename(path("sub"), outside.host("sub"));
  fs::rename(dir_.path(), away);
  fs::create_directory(dir_.path());

  EXPECT_EQ(env_->return_to_start(), Error::kNone);
  DirIdentity now;
  ASSERT_TRUE(env_->current_identity(&now));
  EXPECT_EQ(now, started);
  EXPECT_EQ(fs::current_path(), away);
  EXPECT_EQ(env_->current_directory().host, start_.host);
  fs::remove(dir_.path());
  fs::rename(away, dir_.path());
}

// Placed, the interpreter may run only on the CPU the utility was on; the utility's whole mask
// is back afterwards.
TEST_F(HostEnvTest, InterpreterRunsOnTheUtilitysCpuAlone) {
  cpu_set_t before;
  ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
  if (CPU_COUNT(&before) < 2) GTEST_SKIP() << "one CPU only";
  const std::string script = make_script(
      "interpreter", "grep Cpus_allowed_list /proc/$$/status | cut -f2 > " + path("cpus"));
  ASSERT_EQ(env_->run_interpreter(script, "cd", &end_), Error::kNone);
  cpu_set_t after;
  ASSERT_EQ(::sched_getaffinity(0, sizeof after, &after), 0);
  EXPECT_TRUE(CPU_EQUAL(&before, &after));
  const std::string cpus = contents("cpus");
  const bool one_cpu = cpus.find_first_of(",-") == std::string::npos;
  EXPECT_EQ(one_cpu, TREETOOLS_CHILD_PLACEMENT == 1) << cpus;
  if (one_cpu) {
    EXPECT_TRUE(CPU_ISSET(std::stoi(cpus), &before)) << cpus;
  }
}

TEST_F(HostEnvTest, ProgramThatCantBeStartedIsIllegalFunctionCall) {
  test_support::write_file(path("not-executable"), "#!/bin/sh\n");
  for (const char* name : {"missing", "not-executable"}) {
    SCOPED_TRACE(name);
    end_.signal = -1;
    EXPECT_EQ(env_->run_interpreter(path(name), "cd", &end_), Error::kIllegalFunctionCall);
    EXPECT_EQ(end_.signal, 0);
  }
}

// An interpreter handed a name table it can't take up runs nothing, and the run ends for it
// rather than going on without its names.
TEST_F(HostEnvTest, InterpreterThatCantTakeTheTableUpEndsTheRun) {
  test_support::write_file(path("junk"), std::string(4096, 'x'));
  const std::string interpreter =
      make_script("interpreter", "exec 9<>'" + path("junk") + "'; DOS_NAME_TABLE_FD=9 exec '" +
                                     test_support::built_program("command.com") + "' \"$@\"");
  EXPECT_EQ(env_->run_interpreter(interpreter, "md made", &end_), Error::kOutOfMemory);
  EXPECT_FALSE(fs::exists(path("made")));
}

volatile sig_atomic_t interrupted = 0;
void note_interrupt(int) {
  interrupted = 1;
}

// The interpreter starts with nothing blocked and the user's signal handling: what the user's
// shell ignored (SIGHUP, as under nohup) stays ignored, what the utility set (a handler, a
// blocked signal) is back to default; a Ctrl-C meant for the command (here sent by the command
// itself) does not reach the utility, whose own handler is in place afterwards.
TEST_F(HostEnvTest, InterpreterHasTheUserSignalHandlingAndInterruptsSpareTheUtility) {
  struct sigaction handler {};
  handler.sa_handler = note_interrupt;
  sigemptyset(&handler.sa_mask);
  struct sigaction saved_int {};
  struct sigaction saved_hup {};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(::sigaction(SIGHUP, &ignore, &saved_hup), 0);
  env_.emplace();
  // After the HostEnv, which catches SIGINT itself.
  ASSERT_EQ(::sigaction(SIGINT, &handler, &saved_int), 0);
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigset_t saved_mask;
  ::sigprocmask(SIG_BLOCK, &usr1, &saved_mask);
  interrupted = 0;

  // The masks are read by the shell itself: a shell blocks signals while it starts a command.
  std::string script = make_script("interpreter",
                                   "while read -r name mask; do case $name in SigBlk:|SigIgn:) "
                                   "echo $mask;; esac; done < /proc/$$/status > " +
                                       path("signals") + "\nkill -INT $PPID");
  Error result = env_->run_interpreter(script, "cd", &end_);
  struct sigaction after {};
  ::sigaction(SIGINT, nullptr, &after);
  ::sigprocmask(SIG_SETMASK, &saved_mask, nullptr);
  ::sigaction(SIGINT, &saved_int, nullptr);
  ::sigaction(SIGHUP, &saved_hup, nullptr);

  ASSERT_EQ(result, Error::kNone);
  EXPECT_EQ(end_.signal, 0);  // the interpreter ended normally
  std::vector<std::string> masks = split(contents("signals"), '\n');
  ASSERT_EQ(masks.size(), 2u);
  EXPECT_EQ(std::stoull(masks[0], nullptr, 16), 0u) << "blocked";
  // Signals 32 and 33 belong to the system library, which keeps them ignored in a child.
  constexpr unsigned long long kLibrarySignals = (1ull << 31) | (1ull << 32);
  EXPECT_EQ(std::stoull(masks[1], nullptr, 16) & ~kLibrarySignals, 1ull << (SIGHUP - 1))
      << "ignored";
  EXPECT_EQ(interrupted, 0);
  EXPECT_EQ(after.sa_handler, note_interrupt);
}

// Whatever signal ended the interpreter is told; an exit status is no signal.
TEST_F(HostEnvTest, SignalThatEndedTheInterpreterIsReported) {
  struct Case {
    const char* body;
    int signal;
  } cases[] = {
      {"kill -INT $$", SIGINT},   {"ulimit -c 0; kill -QUIT $$", SIGQUIT},
      {"kill -TERM $$", SIGTERM}, {"kill -KILL $$", SIGKILL},
      {"kill -XFSZ $$", SIGXFSZ}, {"exit 130", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    end_.signal = -1;
    ASSERT_EQ(env_->run_interpreter(make_script("interpreter", c.body), "cd", &end_), Error::kNone);
    EXPECT_EQ(end_.signal, c.signal);
  }
}

// Ignored and blocked as the utility may have it, the signal still ends the process.
TEST(HostEnvDeathTest, EndsByTheSignalWhateverItsHandling) {
  for (int signal : {SIGINT, SIGQUIT}) {
    SCOPED_TRACE(signal);
    EXPECT_EXIT(
        {
          struct rlimit no_core {};
          ::setrlimit(RLIMIT_CORE, &no_core);
          struct sigaction ignore {};
          ignore.sa_handler = SIG_IGN;
          sigemptyset(&ignore.sa_mask);
          ::sigaction(signal, &ignore, nullptr);
          sigset_t blocked;
          sigemptyset(&blocked);
          sigaddset(&blocked, signal);
          ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
          HostEnv().end_by_signal(signal);
        },
        testing::KilledBySignal(signal), "");
  }
}

TEST_F(HostEnvTest, FileStepsActOnTheCurrentDirectory) {
  DosFile file;
  ASSERT_EQ(env_->resolve_file("OUT.TXT", &file), Error::kNone);
  int handle = -1;
  ASSERT_EQ(env_->open_output(file, &handle), Error::kNone);
  ASSERT_EQ(env_->write(handle, "first text", 10), Error::kNone);
  ASSERT_EQ(env_->truncate(handle), Error::kNone);
  ASSERT_EQ(env_->write(handle, "second", 6), Error::kNone);
  ASSERT_EQ(env_->close(handle), Error::kNone);
  EXPECT_EQ(contents("out.txt"), "second");

  ASSERT_EQ(env_->open_input(file, &handle), Error::kNone);
  char buffer[16];
  std::size_t got = 0;
  ASSERT_EQ(env_->read(handle, buffer, sizeof buffer, &got), Error::kNone);
  EXPECT_EQ(std::string(buffer, got), "second");
  ASSERT_EQ(env_->read(handle, buffer, sizeof buffer, &got), Error::kNone);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(env_->close(handle), Error::kNone);
}

// A utility's own file (its log, a channel opened for output) is never written through a link
// that leads out of the tree; the link and the file outside stay as they were.
TEST_F(HostEnvTest, OpenOutputRefusesALinkOutOfTheTree) {
  test_support::TempDir outside("host_env_outside");
  test_support::write_file(outside.host("kept.log"), "outside");
  fs::create_symlink(outside.host("kept.log"), path("run.log"));
  DosFile file;
  ASSERT_EQ(env_->resolve_file("RUN.LOG", &file), Error::kNone);
  int handle = -1;
  EXPECT_EQ(env_->open_output(file, &handle), Error::kPathFileAccessError);
  EXPECT_EQ(fs::read_symlink(path("run.log")), outside.host("kept.log"));
  EXPECT_EQ(test_support::read_file(outside.host("kept.log")), "outside");
}

TEST_F(HostEnvTest, RemoveDirectoryTakesOnlyARealDirectoryOfTheCurrentOne) {
  fs::create_directory(path("empty"));
  fs::create_directory(path("full"));
  test_support::write_file(path("full/file"), "x");
  test_support::write_file(path("plain"), "x");
  fs::create_directory(path("target"));
  fs::create_directory_symlink("target", path("linked"));
  struct Case {
    const char* name;
    const char* host_name;
    Error expected;
    bool remains;
  } cases[] = {
      {"EMPTY ", "empty", Error::kNone, false},  // the blank the listing leaves after the name
      {"FULL", "full", Error::kPathFileAccessError, true},
      {"PLAIN", "plain", Error::kPathNotFound, true},
      {"LINKED", "linked", Error::kPathNotFound, true},
      {"NOWHERE", "nowhere", Error::kPathNotFound, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(env_->remove_directory(c.name), c.expected);
    EXPECT_EQ(fs::exists(fs::symlink_status(path(c.host_name))), c.remains);
  }
  EXPECT_TRUE(fs::is_directory(path("target")));
}

}  // namespace
}  // namespace platform
