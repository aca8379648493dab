// Races between a step's check and its use, made certain: the interpreter built with its pause
// points stops between the two, the test swaps a subdirectory of the root, or a file in it, for
// a symbolic link to its like outside the root, and lets it go on. Nothing outside the root may
// change, and nothing from outside may come in.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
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
std::set<std::string> digest_lines(const fs::path& dir, const std::set<fs::path>& skipped) {
  std::set<std::string> lines;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
       ++it) {
    if (skipped.contains(it->path())) {
      it.disable_recursion_pending();
      continue;
    }
    std::string line = fs::relative(it->path(), dir).string();
    const fs::file_status status = it->symlink_status();
    if (status.type() == fs::file_type::directory) line += "/";
    if (status.type() == fs::file_type::regular) line += " = " + test_support::read_file(*it);
    lines.insert(line);
  }
  return lines;
}

std::string text_of(const std::set<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string digest(const fs::path& dir, const fs::path& skipped) {
  return text_of(digest_lines(dir, {skipped}));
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

// The FIFOs of the pause points, and a program run that stops at one of them while the test
// changes the tree.
class PausedRun {
 public:
  PausedRun() {
    for (const char* fifo : {"reached", "resume"}) {
      EXPECT_EQ(mkfifo(pause_.host(fifo).c_str(), 0600), 0);
    }
  }

  // Runs `args` in `dir` with standard input from `input` and the pause point `point`; at the
  // pause, `change` runs and the program goes on (without `change`, it is killed there by
  // SIGKILL). The name of the point reached, "" for none (the program is then killed).
  std::string run(std::vector<std::string> args, const std::string& dir, const std::string& input,
                  const char* point, const std::function<void()>& change,
                  const std::vector<std::string>& extra_env = {}) {
    const pid_t pid = start_paused(std::move(args), dir, input, point, extra_env);
    const std::string name = wait_for_pause();
    if (!name.empty() && change) {
      change();
      resume();
    } else {
      kill(pid, SIGKILL);
    }
    status_ = 0;
    waitpid(pid, &status_, 0);
    return name;
  }

  // Runs `args` in `dir` as run() does and, at the pause, sends `signal` to the program. With
  // `whole_run`, the program and every interpreter it started get it, as from a terminal's
  // hang-up or a kill of the process group; otherwise only the program, and the paused
  // interpreter goes on. The name of the point reached, "" for none.
  std::string stop_at(std::vector<std::string> args, const std::string& dir, const char* point,
                      int signal, bool whole_run, const std::vector<std::string>& extra_env) {
    const pid_t pid = start_paused(std::move(args), dir, "", point, extra_env);
    const std::string name = wait_for_pause();
    kill(whole_run ? -pid : pid, name.empty() ? SIGKILL : signal);
    if (!name.empty() && !whole_run) resume();
    status_ = 0;
    waitpid(pid, &status_, 0);
    if (whole_run) kill(-pid, SIGKILL);  // nothing of the run outlives the test
    return name;
  }

  // The program started, in a process group of its own.
  pid_t start_paused(std::vector<std::string> args, const std::string& dir,
                     const std::string& input, const char* point,
                     const std::vector<std::string>& extra_env) {
    reached_ = open(pause_.host("reached").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(reached_, 0);
    test_support::write_file(pause_.host("input"), input);
    std::vector<std::string> extra = {std::string("TREETOOLS_PAUSE_AT=") + point,
                                      "TREETOOLS_PAUSE_DIR=" + pause_.host()};
    extra.insert(extra.end(), extra_env.begin(), extra_env.end());
    return start(
        args,
        test_support::environment_with(
            {platform::kCurrentDirVariable, platform::kHandoverFdVariable, "COMSPEC"}, extra),
        dir);
  }

  // The name of the point the paused interpreter reached, "" when none was in time.
  std::string wait_for_pause() {
    std::string name;
    pollfd wait{reached_, POLLIN, 0};
    // A generous bound, so that a program that never gets there fails the test.
    if (poll(&wait, 1, 60000) == 1 && (wait.revents & POLLIN) != 0) {
      char buffer[256];
      const ssize_t got = read(reached_, buffer, sizeof buffer);
      if (got > 0) name.assign(buffer, static_cast<std::size_t>(got - 1));
    }
    close(reached_);
    return name;
  }

  void resume() {
    const int resume = open(pause_.host("resume").c_str(), O_WRONLY | O_CLOEXEC);
    EXPECT_EQ(write(resume, "x", 1), 1);
    close(resume);
  }

  // What the program wrote, standard error among it.
  std::string output() const { return test_support::read_file(pause_.host("output")); }
  int status() const { return status_; }

 private:
  pid_t start(std::vector<std::string> args, std::vector<std::string> env, const std::string& dir) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string input = pause_.host("input");
    const std::string output = pause_.host("output");
    const pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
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

  test_support::TempDir pause_{"pause"};
  int reached_ = -1;
  int status_ = 0;
};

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
  }

  fs::path root() const { return base_.path() / "ROOT"; }
  fs::path outside() const { return base_.path() / "OUTSIDE"; }

  // Runs the paused interpreter; at the pause, swaps ROOT/S (or the entry below it that the
  // case names) for a link to OUTSIDE (to the entry of that name there) or for a new
  // directory; what was there goes to the same name with ".OLD". The name of the point
  // reached, "" for none.
  std::string run_with_swap(const RaceCase& c) {
    std::vector<std::string> args = {PAUSED_INTERPRETER};
    args.insert(args.end(), c.args.begin(), c.args.end());
    return run_.run(args, (base_.path() / c.start).string(), c.input, c.point, [&] {
      const fs::path swapped = root() / c.swapped;
      if (fs::exists(fs::symlink_status(swapped))) fs::rename(swapped, swapped.string() + ".OLD");
      if (c.by_directory) {
        fs::create_directory(swapped);
      } else {
        fs::create_symlink(outside() / fs::relative(swapped, root() / "S"), swapped);
      }
    });
  }

  test_support::TempDir base_{"race"};
  PausedRun run_;
};

TEST_P(RaceTest, NothingOutsideTheRootChanges) {
  const RaceCase& c = GetParam();
  const std::string before = digest(base_.path(), root());
  ASSERT_EQ(run_with_swap(c), c.point) << run_.output();
  EXPECT_EQ(digest(base_.path(), root()), before) << run_.output();
  EXPECT_EQ(fs::exists(fs::symlink_status(root() / c.inside)), !c.gone) << run_.output();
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

// Between a step's lookup of an entry and its open, the entry is moved aside and another of its
// kind put under its name: the step never takes the other for the one it found, so nothing of
// it is written or entered, and nothing changes after the swap.
struct ReplacedCase {
  const char* what;
  const char* start;  // below ROOT, which holds S/site.nfo ("inside")
  std::vector<std::string> args;
  std::string input;
  const char* point;
  const char* replaced;  // below ROOT: moved to the same name with ".OLD"
  bool by_directory;     // the other entry is a directory holding site.nfo, not a file
  const char* said;      // in the interpreter's output
};

void PrintTo(const ReplacedCase& c, std::ostream* out) {
  *out << c.what;
}

class ReplacedEntryTest : public testing::TestWithParam<ReplacedCase> {
 protected:
  fs::path root() const { return base_.path() / "ROOT"; }

  test_support::TempDir base_{"race"};
  PausedRun run_;
};

TEST_P(ReplacedEntryTest, OtherEntryIsNotTakenForTheOneFound) {
  const ReplacedCase& c = GetParam();
  fs::create_directories(root() / "S");
  test_support::write_file(root() / "S" / "site.nfo", "inside\r\n");
  std::vector<std::string> args = {PAUSED_INTERPRETER};
  args.insert(args.end(), c.args.begin(), c.args.end());
  std::string swapped;
  const std::string reached = run_.run(args, (root() / c.start).string(), c.input, c.point, [&] {
    const fs::path path = root() / c.replaced;
    fs::rename(path, path.string() + ".OLD");
    if (c.by_directory) {
      fs::create_directory(path);
      test_support::write_file(path / "site.nfo", "precious data\n");
    } else {
      test_support::write_file(path, "precious data\n");
    }
    swapped = digest(base_.path(), {});
  });
  ASSERT_EQ(reached, c.point) << run_.output();
  EXPECT_EQ(digest(base_.path(), {}), swapped) << run_.output();
  EXPECT_NE(run_.output().find(c.said), std::string::npos) << run_.output();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ReplacedEntryTest,
    testing::Values(
        // ">" writes only the file it looked up, a regular file put in its place not at all.
        ReplacedCase{"written_file",
                     "S",
                     {"/C", "dir > site.nfo"},
                     "",
                     "write",
                     "S/site.nfo",
                     false,
                     "File creation error"},
        // CD enters only the directory it found; the next command acts where the run was.
        ReplacedCase{"entered_directory",
                     ".",
                     {},
                     "cd S\r\ndel site.nfo\r\n",
                     "step:S",
                     "S",
                     true,
                     "Invalid directory"}),
    test_support::CaseName());

// A copy killed by SIGKILL at any moment leaves the older copy whole, and nothing of its own
// but, when it replaces an older copy and is killed between linking the whole new copy under a
// hidden name and renaming it over the older one, that whole new copy under the hidden name.
struct KilledCopyCase {
  const char* what;
  const char* command;
  const char* point;
  bool leaves_whole_copy;
};

void PrintTo(const KilledCopyCase& c, std::ostream* out) {
  *out << c.what;
}

class KilledCopyTest : public testing::TestWithParam<KilledCopyCase> {
 protected:
  fs::path root() const { return base_.path() / "ROOT"; }

  test_support::TempDir base_{"race"};
  PausedRun run_;
};

TEST_P(KilledCopyTest, LeavesAtMostTheWholeCopy) {
  const KilledCopyCase& c = GetParam();
  fs::create_directories(root() / "S");
  test_support::write_file(root() / "site.nfo", "new\r\n");
  test_support::write_file(root() / "S" / "site.nfo", "inside\r\n");
  const std::set<std::string> before = digest_lines(root(), {});
  ASSERT_EQ(run_.run({PAUSED_INTERPRETER, "/C", c.command}, root().string(), "", c.point, {}),
            c.point);
  EXPECT_TRUE(WIFSIGNALED(run_.status()));
  std::set<std::string> left = digest_lines(root(), {});
  for (const std::string& line : before) EXPECT_EQ(left.erase(line), 1u) << line;
  if (!c.leaves_whole_copy) {
    EXPECT_TRUE(left.empty()) << text_of(left);
    return;
  }
  ASSERT_EQ(left.size(), 1u) << text_of(left);
  const std::string& line = *left.begin();
  EXPECT_TRUE(line.starts_with("S/.copy-")) << line;
  EXPECT_EQ(line.substr(line.find(' ')), " = new\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Kills, KilledCopyTest,
    testing::Values(KilledCopyCase{"new_copy_written", "copy site.nfo S\\NEW.NFO", "written",
                                   false},
                    KilledCopyCase{"replacing_copy_written", "copy site.nfo S", "written", false},
                    KilledCopyCase{"replacing_copy_linked", "copy site.nfo S", "linked", true}),
    test_support::CaseName());

// A utility's run with the paused interpreter as its COMSPEC: between the listing that gave a
// name and a later command of the run, an entry of that name is put in the listed one's place
// (a file for a directory, a new directory for it, a file for the probe file the run made).
// Whatever stands under the name then is the user's: nothing of it is written, deleted or
// entered, and the tree changes only as the run's other steps change it.
struct NameRaceCase {
  const char* what;
  const char* program;
  std::vector<std::string> dirs;   // below ROOT, which holds site.nfo ("new")
  std::vector<std::string> files;  // below ROOT, each holding "old"
  const char* point;
  const char* replaced;            // below ROOT: removed at the pause, and made again as the user's
  bool by_directory;               // a directory holding site.nfo, not a file
  std::vector<std::string> added;  // the digest lines that the run's other steps add
  const char* said;                // in the run's output
  int status;                      // the run's exit status: 1 when it kept a subdirectory
  // `replaced` is moved out of ROOT, beside it, instead, with what it holds.
  bool moved_out = false;
};

void PrintTo(const NameRaceCase& c, std::ostream* out) {
  *out << c.what;
}

class NameRaceTest : public testing::TestWithParam<NameRaceCase> {
 protected:
  fs::path root() const { return base_.path() / "ROOT"; }

  // The files the utilities write by design, left out of the digest.
  std::set<fs::path> own_files() const {
    return {root() / "filelist.lst", root() / "kestovan.log"};
  }

  // Makes the user's entry under the name, in place of whatever is there.
  void replace(const NameRaceCase& c) {
    const fs::path path = root() / c.replaced;
    if (c.moved_out) {
      fs::rename(path, base_.path() / "MOVED");
      return;
    }
    fs::remove_all(path);
    if (c.by_directory) {
      fs::create_directory(path);
      test_support::write_file(path / "site.nfo", "precious data\n");
    } else {
      test_support::write_file(path, "precious data\n");
    }
  }

  test_support::TempDir base_{"race"};
  PausedRun run_;
};

TEST_P(NameRaceTest, OtherEntryUnderTheNameIsLeftAlone) {
  const NameRaceCase& c = GetParam();
  fs::create_directory(root());
  test_support::write_file(root() / "site.nfo", "new\r\n");
  for (const std::string& dir : c.dirs) fs::create_directory(root() / dir);
  for (const std::string& file : c.files) test_support::write_file(root() / file, "old\r\n");
  std::set<std::string> expected;
  const std::string reached =
      run_.run({test_support::built_program(c.program)}, root().string(), "", c.point,
               [&] {
                 replace(c);
                 expected = digest_lines(base_.path(), own_files());
               },
               {std::string("COMSPEC=") + PAUSED_INTERPRETER});
  ASSERT_EQ(reached, c.point) << run_.output();
  for (const std::string& line : c.added) expected.insert(line);
  EXPECT_EQ(text_of(digest_lines(base_.path(), own_files())), text_of(expected)) << run_.output();
  EXPECT_NE(run_.output().find(c.said), std::string::npos) << run_.output();
  EXPECT_TRUE(WIFEXITED(run_.status()) && WEXITSTATUS(run_.status()) == c.status) << run_.output();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, NameRaceTest,
    testing::Values(
        // COPY never writes onto a file that took a listed directory's place; FOO is kept with
        // its line and BAR gets its copy.
        NameRaceCase{"file_for_a_directory",
                     "mireldon",
                     {"FOO", "BAR"},
                     {},
                     "command:copy site.nfo FOO ",
                     "FOO",
                     false,
                     {"ROOT/BAR/site.nfo = new\r\n"},
                     "Access denied\r\n        0 file(s) copied\r\nFOO  kept: copy refused\r\n",
                     1},
        // CD never enters a directory put in a listed one's place (ext4 may give it the same
        // inode number), so its site.nfo is neither deleted nor replaced.
        NameRaceCase{"directory_for_a_directory",
                     "mireldon",
                     {"S"},
                     {"S/site.nfo"},
                     "command:cd S ",
                     "S",
                     true,
                     {},
                     "Invalid directory\r\nS  kept: not entered\r\n",
                     1},
        // Nor takes the utility a directory that "cd" entered just before another took its
        // name: the hand-back is refused, the screen says why, and the subdirectory is kept.
        NameRaceCase{"entered_then_replaced",
                     "mireldon",
                     {"S"},
                     {"S/site.nfo"},
                     "enter:S",
                     "S",
                     true,
                     {},
                     ": not the directory of that name now\r\nS  kept: not entered\r\n",
                     1},
        // A subdirectory moved out of the tree after the run took it over gets no command
        // in its new place: the interpreter runs nothing there, the subdirectory is kept and
        // the run gets back to its root and ends as usual.
        NameRaceCase{"moved_out_after_cd",
                     "mireldon",
                     {"S"},
                     {"S/site.nfo"},
                     "start:del site.nfo",
                     "S",
                     false,
                     {},
                     "S  kept: moved away\r\n\r\n\r\nsite.nfo copying completed\r\n",
                     1,
                     true},
        // A dirtemp.tmp made after the free-place check, before the listing opens it, is
        // neither written over nor deleted, and its subdirectory is kept with its line.
        NameRaceCase{"probe_made_before_listing",
                     "kestovan",
                     {"S"},
                     {},
                     "output:DIRTEMP.TMP",
                     "S/dirtemp.tmp",
                     false,
                     {},
                     "S  kept: dirtemp.tmp is not kestovan's\r\n",
                     1},
        // Nor is one put in its place after the listing, before the probe file is deleted: the
        // removal the host then refuses keeps the subdirectory.
        NameRaceCase{"probe_replaced_before_del",
                     "kestovan",
                     {"S"},
                     {},
                     "delete:DIRTEMP.TMP",
                     "S/dirtemp.tmp",
                     false,
                     {},
                     "Access denied\r\nS  kept: Path/File access error\r\n",
                     1}),
    test_support::CaseName());

// A sweep stopped or killed at its probe's claim, during its listing or after it leaves no
// probe file of its own once one complete run has followed: a stop deletes it as the run ends,
// and what a kill leaves holds the sweep's mark or begins with its listing, which the next run
// probes over. A kill between the listing's open and its first write leaves the mark whole. The
// empty S is removed by then; F, which holds a file, stays as it was.
struct StoppedProbeCase {
  const char* what;
  const char* point;
  int signal;
  bool whole_run;  // the interpreter gets the signal too
};

void PrintTo(const StoppedProbeCase& c, std::ostream* out) {
  *out << c.what;
}

class ProbeRunTest : public testing::Test {
 protected:
  fs::path root() const { return base_.path() / "ROOT"; }

  // Every dirtemp.tmp below the root.
  std::vector<std::string> probe_files() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root())) {
      if (entry.path().filename() == "dirtemp.tmp") found.push_back(entry.path().string());
    }
    return found;
  }

  // Runs kestovan in the root to its end, with the interpreter that has no pause points.
  test_support::ProgramRun run_to_the_end() const {
    test_support::ProgramStart start;
    start.program = test_support::built_program("kestovan");
    start.dir = root().string();
    start.merge_error = true;
    start.environment = test_support::environment_with(
        {platform::kCurrentDirVariable, platform::kHandoverFdVariable, "COMSPEC"},
        {"COMSPEC=" + test_support::built_program("command.com")});
    return test_support::run_program(start);
  }

  test_support::TempDir base_{"race"};
  PausedRun run_;
};

class StoppedProbeTest : public ProbeRunTest,
                         public testing::WithParamInterface<StoppedProbeCase> {};

TEST_P(StoppedProbeTest, NoProbeFileLeftAfterALaterRun) {
  const StoppedProbeCase& c = GetParam();
  fs::create_directories(root() / "S");
  fs::create_directories(root() / "F");
  test_support::write_file(root() / "F" / "keep.txt", "kept\r\n");
  const std::string kestovan = test_support::built_program("kestovan");
  ASSERT_EQ(run_.stop_at({kestovan}, root().string(), c.point, c.signal, c.whole_run,
                         {std::string("COMSPEC=") + PAUSED_INTERPRETER}),
            c.point)
      << run_.output();
  ASSERT_TRUE(WIFSIGNALED(run_.status())) << run_.output();
  EXPECT_EQ(WTERMSIG(run_.status()), c.signal);
  // A stop the run saw deletes its probe file as it ends.
  if (c.signal != SIGKILL) {
    EXPECT_EQ(probe_files(), std::vector<std::string>{}) << run_.output();
  }

  const test_support::ProgramRun later = run_to_the_end();
  EXPECT_EQ(later.status, 0) << later.out;
  EXPECT_EQ(probe_files(), std::vector<std::string>{}) << later.out;
  EXPECT_FALSE(fs::exists(root() / "S")) << later.out;
  EXPECT_EQ(test_support::read_file(root() / "F" / "keep.txt"), "kept\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StoppedProbeTest,
    testing::Values(
        StoppedProbeCase{"term_at_the_claim", "command:dir > dirtemp.tmp", SIGTERM, false},
        StoppedProbeCase{"hup_during_the_listing", "output:DIRTEMP.TMP", SIGHUP, false},
        StoppedProbeCase{"term_after_the_listing", "command:del dirtemp.tmp", SIGTERM, false},
        StoppedProbeCase{"kill_at_the_claim", "command:dir > dirtemp.tmp", SIGKILL, true},
        StoppedProbeCase{"kill_during_the_listing", "output:DIRTEMP.TMP", SIGKILL, true},
        StoppedProbeCase{"kill_before_the_first_write", "opened:DIRTEMP.TMP", SIGKILL, true},
        StoppedProbeCase{"kill_after_the_listing", "command:del dirtemp.tmp", SIGKILL, true}),
    test_support::CaseName());

// A run killed after its listing, while S held a file, leaves that longer listing; once the
// file is gone, a second run killed before ">" cut the file leaves its shorter listing over
// the rest of the first. The next complete run still knows the file as its own.
TEST_F(ProbeRunTest, ListingOverALongerOneIsTheSweepsOwn) {
  fs::create_directories(root() / "S");
  test_support::write_file(root() / "S" / "x.txt", "x");
  const std::string kestovan = test_support::built_program("kestovan");
  const std::vector<std::string> env = {std::string("COMSPEC=") + PAUSED_INTERPRETER};
  const fs::path probe = root() / "S" / "dirtemp.tmp";
  ASSERT_EQ(
      run_.stop_at({kestovan}, root().string(), "command:del dirtemp.tmp", SIGKILL, true, env),
      "command:del dirtemp.tmp")
      << run_.output();
  const std::string longer = test_support::read_file(probe);
  fs::remove(root() / "S" / "x.txt");

  PausedRun second;
  ASSERT_EQ(second.stop_at({kestovan}, root().string(), "cut:dirtemp.tmp", SIGKILL, true, env),
            "cut:dirtemp.tmp")
      << second.output();
  const std::string left = test_support::read_file(probe);
  EXPECT_EQ(left.size(), longer.size());
  EXPECT_NE(left, longer);
  EXPECT_EQ(left.find("X        TXT"), std::string::npos);

  const test_support::ProgramRun later = run_to_the_end();
  EXPECT_EQ(later.status, 0) << later.out;
  EXPECT_EQ(probe_files(), std::vector<std::string>{}) << later.out;
  EXPECT_FALSE(fs::exists(root() / "S")) << later.out;
}

// The first subdirectory of two is moved out of the tree after "cd" entered it, just before
// one of its later commands starts. It gets no command in its new place, and nothing of it
// changes from then on; the run keeps it, gets back to the root and treats the other one.
struct MovedAwayCase {
  const char* what;
  std::vector<std::string> args;  // the utility's
  const char* point;
  std::vector<std::string> treated;  // the digest lines below ROOT the other subdirectory ends with
  const char* end;                   // the run's last line
};

void PrintTo(const MovedAwayCase& c, std::ostream* out) {
  *out << c.what;
}

class MovedAwayTest : public testing::TestWithParam<MovedAwayCase> {
 protected:
  fs::path root() const { return base_.path() / "ROOT"; }
  fs::path moved() const { return base_.path() / "MOVED"; }

  // Of ALPHA and BRAVO, the one the run's listing names first, and the other.
  std::pair<std::string, std::string> listed_order() const {
    const std::string listing = test_support::read_file(root() / "filelist.lst");
    const bool alpha_first = listing.find("ALPHA") < listing.find("BRAVO");
    return alpha_first ? std::pair<std::string, std::string>{"ALPHA", "BRAVO"}
                       : std::pair<std::string, std::string>{"BRAVO", "ALPHA"};
  }

  test_support::TempDir base_{"race"};
  PausedRun run_;
};

TEST_P(MovedAwayTest, IsKeptAndTheRunGoesOn) {
  const MovedAwayCase& c = GetParam();
  fs::create_directory(root());
  test_support::write_file(root() / "site.nfo", "new\r\n");
  for (const char* dir : {"ALPHA", "BRAVO"}) fs::create_directory(root() / dir);
  const bool copies = c.args.front() == "mireldon";
  if (copies) {
    for (const char* dir : {"ALPHA", "BRAVO"}) {
      test_support::write_file(root() / dir / "site.nfo", "old\r\n");
    }
  }
  std::vector<std::string> args = c.args;
  args.front() = test_support::built_program(args.front());
  std::string first;
  std::string other;
  std::string moved_then;
  const std::string reached = run_.run(args, root().string(), "", c.point,
                                       [&] {
                                         std::tie(first, other) = listed_order();
                                         fs::rename(root() / first, moved());
                                         moved_then = digest(moved(), {});
                                       },
                                       {std::string("COMSPEC=") + PAUSED_INTERPRETER});
  ASSERT_EQ(reached, c.point) << run_.output();
  EXPECT_EQ(digest(moved(), {}), moved_then) << run_.output();
  std::set<std::string> expected = {"site.nfo = new\r\n"};
  for (const std::string& line : c.treated) expected.insert(other + line);
  const std::set<fs::path> own = {root() / "filelist.lst", root() / "kestovan.log"};
  EXPECT_EQ(text_of(digest_lines(root(), own)), text_of(expected)) << run_.output();
  EXPECT_NE(run_.output().find(first + "  kept: moved away\r\n"), std::string::npos)
      << run_.output();
  EXPECT_TRUE(run_.output().ends_with(c.end)) << run_.output();
  EXPECT_TRUE(WIFEXITED(run_.status()) && WEXITSTATUS(run_.status()) == 1) << run_.output();
}

INSTANTIATE_TEST_SUITE_P(Moves, MovedAwayTest,
                         testing::Values(MovedAwayCase{"sweep_before_the_listing",
                                                       {"kestovan"},
                                                       "start:dir > dirtemp.tmp",
                                                       {},
                                                       " 1  empty directories found\r\n"},
                                         MovedAwayCase{"sweep_before_the_probe_goes",
                                                       {"kestovan"},
                                                       "start:del dirtemp.tmp",
                                                       {},
                                                       " 2  empty directories found\r\n"},
                                         MovedAwayCase{"sweep_before_cd_back",
                                                       {"kestovan"},
                                                       "start:cd..",
                                                       {},
                                                       " 2  empty directories found\r\n"},
                                         MovedAwayCase{"dry_sweep_before_cd_back",
                                                       {"kestovan", "-n"},
                                                       "start:cd..",
                                                       {"/"},
                                                       " 2  empty directories found\r\n"},
                                         MovedAwayCase{"copy_before_del",
                                                       {"mireldon"},
                                                       "start:del site.nfo",
                                                       {"/", "/site.nfo = new\r\n"},
                                                       "site.nfo copying completed\r\n"},
                                         MovedAwayCase{"copy_before_cd_back",
                                                       {"mireldon"},
                                                       "start:cd..",
                                                       {"/", "/site.nfo = new\r\n"},
                                                       "site.nfo copying completed\r\n"},
                                         MovedAwayCase{"dry_copy_before_cd_back",
                                                       {"mireldon", "-n"},
                                                       "start:cd..",
                                                       {"/", "/site.nfo = old\r\n"},
                                                       "site.nfo copying completed\r\n"}),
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
