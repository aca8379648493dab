// Both utilities under the limits a user's shell may set: the umask, the largest file, the
// number of open files. Each run ends safe: it does its work or ends with a report, and touches
// nothing outside the root.
#include <sys/stat.h>

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/report_match.h"
#include "tests/e2e/tree_run.h"
#include "tests/support/program_run.h"
#include "tests/support/sanitized.h"

namespace e2e {
namespace {

mode_t mode_of(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The umask of this process, and so of the programs it starts, while it lives.
class UmaskFor {
 public:
  explicit UmaskFor(mode_t mask) : saved_(::umask(mask)) {}
  ~UmaskFor() { ::umask(saved_); }
  UmaskFor(const UmaskFor&) = delete;
  UmaskFor& operator=(const UmaskFor&) = delete;

 private:
  mode_t saved_;
};

// A umask that takes the owner's write bit away: every file the run makes is still its owner's
// to write and delete, so the probe files go, the empty subdirectory is removed, and the next
// run starts normally.
TEST(UmaskTest, RunsUnderAUmaskWithoutOwnerWriteLeaveNothingReadOnly) {
  TreeRun tree;
  fs::create_directory(tree.root() / "EMPTY");
  fs::create_directory(tree.root() / "FULL");
  write_file(tree.root() / "FULL" / "keep.txt", "kept\r\n");
  write_file(tree.root() / "site.nfo", "info\r\n");
  fs::permissions(tree.root() / "site.nfo", fs::perms(0644));
  const std::string outside = tree.outside_root();

  RunResult sweep;
  RunResult spread;
  {
    const UmaskFor mask(0277);
    sweep = tree.run("kestovan");
    spread = tree.run("mireldon");
  }
  EXPECT_EQ(sweep.status, 0);
  EXPECT_TRUE(sweep.output.ends_with(" 1  empty directories found\r\n")) << sweep.output;
  EXPECT_EQ(spread.status, 0);
  EXPECT_TRUE(spread.output.ends_with("site.nfo copying completed\r\n")) << spread.output;
  EXPECT_FALSE(fs::exists(tree.root() / "EMPTY"));
  EXPECT_FALSE(fs::exists(tree.root() / "FULL" / "dirtemp.tmp"));
  // The owner may read and write; the umask keeps everyone else out.
  for (const char* made : {"filelist.lst", "kestovan.log", "FULL/site.nfo"}) {
    EXPECT_EQ(mode_of(tree.root() / made), 0600u) << made;
  }

  RunResult next = tree.run("kestovan");
  EXPECT_EQ(next.status, 0);
  EXPECT_EQ(next.output, "root directory:\r\n" + tree.root_dos_path() +
                             "\r\nchecking dir: FULL \r\n 0  empty directories found\r\n");
  EXPECT_EQ(snapshot(tree.root()).find("dirtemp.tmp"), std::string::npos);
  EXPECT_EQ(tree.outside_root(), outside);
}

// Runs a built utility in the tree's root from bash (whose "ulimit -f" counts KiB) after it runs
// `limit`, with standard error merged into the output.
test_support::ProgramRun run_limited(const TreeRun& tree, const std::string& program,
                                     const std::string& limit) {
  test_support::ProgramStart start;
  start.program = "/bin/bash";
  start.args = {"-c", limit + " && exec \"$0\"", built_program(program)};
  start.environment = {"PATH=/usr/bin:/bin", "COMSPEC=" + tree.comspec()};
  start.dir = tree.root().string();
  start.merge_error = true;
  return test_support::run_program(start);
}

struct Program {
  const char* name;
  const char* module;
};

class FileSizeLimitTest : public testing::TestWithParam<Program> {};

// Under "ulimit -f 2" the run's name table can't be made: the run ends with "Disk full" before
// its first command, instead of dying of SIGXFSZ without a word.
TEST_P(FileSizeLimitTest, UnmadeTableEndsTheRunAtItsStart) {
  TreeRun tree;
  fs::create_directory(tree.root() / "EMPTY");
  fs::create_directory(tree.root() / "FULL");
  write_file(tree.root() / "FULL" / "keep.txt", "kept\r\n");
  write_file(tree.root() / "site.nfo", "info\r\n");
  const std::string before = tree.parent_digest();

  const test_support::ProgramRun run = run_limited(tree, GetParam().name, "ulimit -f 2");
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(
      is_output_then_report(run.out, "root directory:\r\n", "Disk full", GetParam().module));
  EXPECT_EQ(tree.parent_digest(), before);
}

// Under "ulimit -f 100" the table can't grow to hold the names of 3,000 subdirectories: the
// listing command shows none of them and the run ends with "Disk full" after it, before any
// subdirectory is touched.
TEST_P(FileSizeLimitTest, TableThatCantGrowEndsTheRunAfterTheListing) {
  TreeRun tree;
  for (int i = 0; i < 3000; ++i) fs::create_directory(tree.root() / ("dir" + std::to_string(i)));
  write_file(tree.root() / "site.nfo", "info\r\n");
  const std::string before = tree.parent_digest();

  const test_support::ProgramRun run = run_limited(tree, GetParam().name, "ulimit -f 100");
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(is_output_then_report(
      run.out, "root directory:\r\n" + tree.root_dos_path() + "\r\nDisk full\r\n", "Disk full",
      GetParam().module));
  // The listing the command could not make is empty; nothing else changed.
  EXPECT_EQ(read_file(tree.root() / "filelist.lst"), "");
  fs::remove(tree.root() / "filelist.lst");
  EXPECT_EQ(tree.parent_digest(), before);
}

INSTANTIATE_TEST_SUITE_P(Programs, FileSizeLimitTest,
                         testing::Values(Program{"kestovan", "KESTOVAN"},
                                         Program{"mireldon", "MIRELDON"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

class MemoryLimitTest : public testing::TestWithParam<Program> {
 protected:
  // A run of the program in a fresh tree under "ulimit -v" of `kib`.
  test_support::ProgramRun run_under(int kib) const {
    TreeRun tree;
    fs::create_directory(tree.root() / "EMPTY");
    fs::create_directory(tree.root() / "FULL");
    write_file(tree.root() / "FULL" / "keep.txt", "kept\r\n");
    write_file(tree.root() / "site.nfo", "info\r\n");
    return run_limited(tree, GetParam().name, "ulimit -v " + std::to_string(kib));
  }
};

// Just below the memory a whole run needs, the allocation that fails is the utility's or an
// interpreter's, at its start or later: each run that fails ends with the "Out of memory"
// report and status 1, never by an abort. Further down, the host can't even load the program
// (127).
TEST_P(MemoryLimitTest, AFailedAllocationEndsTheRunWithTheReport) {
#ifdef TREETOOLS_SANITIZED
  GTEST_SKIP() << "the sanitizers' run-time can't start under a memory limit";
#endif
  // About the least limit a whole run needs, to 16 KiB.
  int enough = 64 * 1024;
  for (int too_little = 1024; enough - too_little > 16;) {
    const int middle = (too_little + enough) / 2;
    (run_under(middle).status == 0 ? enough : too_little) = middle;
  }
  const std::regex report("(.|\r|\n)*\r\nOut of memory in module " +
                          std::string(GetParam().module) +
                          " at address [0-9A-F]{4}:[0-9A-F]{4}\r\n");
  int reports = 0;
  for (int kib = enough - 16; kib > enough - 1024; kib -= 16) {
    SCOPED_TRACE(kib);
    const test_support::ProgramRun run = run_under(kib);
    // Not loaded: main never started. Or enough after all: the memory a run takes varies a
    // little with where the host places its parts.
    if (run.status == 127 || run.status == 0) continue;
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(std::regex_match(run.out, report)) << run.out;
    ++reports;
  }
  EXPECT_GT(reports, 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, MemoryLimitTest,
                         testing::Values(Program{"kestovan", "KESTOVAN"},
                                         Program{"mireldon", "MIRELDON"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace e2e
