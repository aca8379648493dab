// Races between a step's check and its use, made certain: the interpreter built with its pause
// points stops between the two, the test swaps a subdirectory of the root, or a file in it, for
// a symbolic link to its like outside the root, and lets it go on. Nothing outside the root may
// change, and nothing from outside may come in.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/handover.h"
#include "tests/support/built_program.h"
#include "tests/support/case_name.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace race_test {
namespace {

namespace fs = std::filesystem;

// Every entry under `dir` but those in `skipped`, one a line, files with their contents.
std::string digest(const fs::path& dir, const fs::path& skipped) {
  std::set<std::string> lines;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->path() == skipped) {
      it.disable_recursion_pending();
      continue;
    }
    std::string line = fs::relative(it->path(), dir).string();
    const fs::file_status status = it->symlink_status();
    if (status.type() == fs::file_type::directory) line += "/";
    if (status.type() == fs::file_type::regular) line += " = " + test_support::read_file(*it);
    lines.insert(line);
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

struct RaceCase {
  const char* what;
  const char* start;              // the interpreter's directory, below the base
  std::vector<std::string> args;  // nothing: command lines from standard input
  std::string input;
  const char* point;  // the pause point to stop at
  // What the step did inside the root: a file below it that must be there (or gone, with
  // `gone`).
  const char* inside;
  bool gone;
  // What is swapped for a link: ROOT/S or an entry below it, for its like below OUTSIDE.
  const char* swapped = "S";
  // The swapped entry's place is taken by a new directory instead of a link.
  bool by_directory = false;
};

void PrintTo(const RaceCase& c, std::ostream* out) {
  *out << c.what;
}

class RaceTest : public testing::TestWithParam<RaceCase> {
 protected:
  // base/ROOT/site.nfo, base/ROOT/S/site.nfo, base/OUTSIDE/site.nfo and base/OUTSIDE/KEPT.
  void SetUp() override {
    fs::create_directories(root() / "S");
    fs::create_directory(outside());
    test_support::write_file(root() / "site.nfo", "new\r\n");
    test_support::write_file(root() / "S" / "site.nfo", "inside\r\n");
    test_support::write_file(outside() / "site.nfo", "outside\r\n");
    test_support::write_file(outside() / "KEPT", "kept\r\n");
    for (const char* fifo : {"reached", "resume"}) {
      ASSERT_EQ(mkfifo(pause_.host(fifo).c_str(), 0600), 0);
    }
  }

  fs::path root() const { return base_.path() / "ROOT"; }
  fs::path outside() const { return base_.path() / "OUTSIDE"; }

  // Runs the paused interpreter; at the pause, swaps ROOT/S (or the entry below it that the
  // case names) for a link to OUTSIDE (to the entry of that name there) or for a new
  // directory; what was there goes to the same name with ".OLD". The name of the point
  // reached, "" for none.
  std::string run_with_swap(const RaceCase& c) {
    const int reached = open(pause_.host("reached").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(reached, 0);
    test_support::write_file(pause_.host("input"), c.input);
    const pid_t pid = start(c);
    std::string point;
    pollfd wait{reached, POLLIN, 0};
    // A generous bound, so that an interpreter that never gets there fails the test.
    if (poll(&wait, 1, 60000) == 1 && (wait.revents & POLLIN) != 0) {
      char buffer[64];
      const ssize_t got = read(reached, buffer, sizeof buffer);
      if (got > 0) point.assign(buffer, static_cast<std::size_t>(got - 1));
    }
    close(reached);
    if (!point.empty()) {
      const fs::path swapped = root() / c.swapped;
      if (fs::exists(fs::symlink_status(swapped))) fs::rename(swapped, swapped.string() + ".OLD");
      if (c.by_directory) {
        fs::create_directory(swapped);
      } else {
        fs::create_symlink(outside() / fs::relative(swapped, root() / "S"), swapped);
      }
      const int resume = open(pause_.host("resume").c_str(), O_WRONLY | O_CLOEXEC);
      EXPECT_EQ(write(resume, "x", 1), 1);
      close(resume);
    } else {
      kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return point;
  }

  pid_t start(const RaceCase& c) {
    std::vector<std::string> args = {PAUSED_INTERPRETER};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<std::string> env = test_support::environment_with(
        {platform::kCurrentDirVariable, platform::kHandoverFdVariable},
        {std::string("TREETOOLS_PAUSE_AT=") + c.point, "TREETOOLS_PAUSE_DIR=" + pause_.host()});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string dir = (base_.path() / c.start).string();
    const std::string input = pause_.host("input");
    const std::string output = pause_.host("output");
    const pid_t pid = fork();
    if (pid == 0) {
      const int in = open(input.c_str(), O_RDONLY);
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || out < 0 || chdir(dir.c_str()) != 0 || dup2(in, STDIN_FILENO) < 0 ||
          dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0) {
        _exit(126);
      }
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    return pid;
  }

  test_support::TempDir base_{"race"};
  test_support::TempDir pause_{"pause"};
};

TEST_P(RaceTest, NothingOutsideTheRootChanges) {
  const RaceCase& c = GetParam();
  const std::string before = digest(base_.path(), root());
  ASSERT_EQ(run_with_swap(c), c.point) << test_support::read_file(pause_.host("output"));
  EXPECT_EQ(digest(base_.path(), root()), before) << test_support::read_file(pause_.host("output"));
  EXPECT_EQ(fs::exists(fs::symlink_status(root() / c.inside)), !c.gone)
      << test_support::read_file(pause_.host("output"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RaceTest,
    testing::Values(
        // DEL in the subdirectory deletes its own file.
        RaceCase{"del", "ROOT/S", {"/C", "del site.nfo"}, "", "delete", "S.OLD/site.nfo", true},
        // COPY into the subdirectory writes nowhere once its name leads out of the root.
        RaceCase{"copy", "ROOT", {"/C", "copy site.nfo S"}, "", "copy", "S.OLD/site.nfo", false},
        // The probe listing goes into the subdirectory the interpreter is in.
        RaceCase{"redirect",
                 "ROOT/S",
                 {"/C", "dir > dirtemp.tmp"},
                 "",
                 "output",
                 "S.OLD/dirtemp.tmp",
                 false},
        // CD enters the directory it found, and the next command acts there.
        RaceCase{"cd", "ROOT", {}, "cd S\r\ndel site.nfo\r\n", "enter", "S.OLD/site.nfo", true},
        // A file checked for reading, writing or creating and then swapped for a link: the
        // link is never followed, so no copy of the outside file is made and nothing is
        // written or created outside.
        RaceCase{"read",
                 "ROOT",
                 {"/C", "copy S\\site.nfo new.nfo"},
                 "",
                 "read",
                 "new.nfo",
                 true,
                 "S/site.nfo"},
        RaceCase{"write",
                 "ROOT/S",
                 {"/C", "dir > site.nfo"},
                 "",
                 "write",
                 "S/site.nfo.OLD",
                 false,
                 "S/site.nfo"},
        RaceCase{"create",
                 "ROOT/S",
                 {"/C", "dir > new.txt"},
                 "",
                 "create",
                 "S/new.txt",
                 false,
                 "S/new.txt"},
        // REN looks again at what it renames: a directory that took the file's place keeps
        // its name.
        RaceCase{"rename",
                 "ROOT/S",
                 {"/C", "ren site.nfo old.nfo"},
                 "",
                 "rename",
                 "S/site.nfo",
                 false,
                 "S/site.nfo",
                 true}),
    test_support::CaseName());

// The pause points are in the race tests' interpreter only, never in the programs of the build.
TEST(PausePointTest, OnlyTheRaceTestsInterpreterHasThem) {
  const std::string marker = "TREETOOLS_PAUSE_AT";
  EXPECT_EQ(test_support::read_file(test_support::built_program("command.com")).find(marker),
            std::string::npos);
  EXPECT_NE(test_support::read_file(PAUSED_INTERPRETER).find(marker), std::string::npos);
}

}  // namespace
}  // namespace race_test
