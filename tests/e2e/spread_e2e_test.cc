// MIRELDON run end to end with the built interpreter.
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/report_match.h"
#include "tests/e2e/tree_run.h"

namespace e2e {
namespace {

const std::string kInfo = "Site information\r\nsecond line\r\n";
const std::string kCopied = "        1 file(s) copied\r\n";
const std::string kClosing = "\r\n\r\nsite.nfo copying completed\r\n";

// The path differs with the temporary folder, so the expected opening is computed from the tree
// and not written out.
std::string opening(const TreeRun& tree) {
  return "root directory:\r\n" + tree.root_dos_path() + "\r\n";
}

// The copies take the root file's host spelling and modification time, whatever spelling the
// old copy had.
TEST(SpreadTest, RoadOfOneRun) {
  TreeRun tree;
  tree.wrap_interpreter();
  const fs::path info = tree.root() / "Site.nfo";
  write_file(info, kInfo);
  fs::last_write_time(info, fs::last_write_time(info) - std::chrono::hours(24 * 400));
  write_file(tree.root() / "NOTES", "a file without an extension\r\n");
  for (const char* name : {"OLD", "NEW", "OTHER"}) fs::create_directory(tree.root() / name);
  write_file(tree.root() / "OLD" / "site.nfo", "old copy\r\n");
  write_file(tree.root() / "OTHER" / "A.TXT", "other file\r\n");
  fs::create_directory(tree.root() / "OTHER" / "INNER");

  std::string expected = opening(tree);
  std::vector<std::string> commands = {"cd", "dir *. > filelist.lst"};
  for (const std::string& name : subdirectories_in_listing_order(tree.root())) {
    expected += "copying nfo to dir: " + name + " \r\n";
    if (name != "OLD") expected += "File not found\r\n";  // no copy to delete yet
    expected += kCopied;
    for (const std::string& command : {"cd " + name + " ", std::string("del site.nfo"),
                                       std::string("cd.."), "copy site.nfo " + name + " "}) {
      commands.push_back(command);
    }
  }
  expected += kClosing;

  RunResult run = tree.run("mireldon");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(tree.recorded_commands(), commands);
  fs::remove(tree.root() / "filelist.lst");
  EXPECT_EQ(snapshot(tree.root()), "NEW/\nNEW/Site.nfo = " + kInfo +
                                       "\nNOTES = a file without an extension\r\n\n"
                                       "OLD/\nOLD/Site.nfo = " +
                                       kInfo +
                                       "\nOTHER/\nOTHER/A.TXT = other file\r\n\nOTHER/INNER/\n"
                                       "OTHER/Site.nfo = " +
                                       kInfo + "\nSite.nfo = " + kInfo + "\n");
  for (const char* name : {"OLD", "NEW", "OTHER"}) {
    EXPECT_EQ(fs::last_write_time(tree.root() / name / "Site.nfo"), fs::last_write_time(info))
        << name;
  }
}

// The information file has to be there even with nothing to copy to, because a run without it ends
// in an error report before the closing text.
TEST(SpreadTest, NoSubdirectories) {
  TreeRun tree;
  write_file(tree.root() / "site.nfo", kInfo);
  RunResult run = tree.run("mireldon");
  EXPECT_EQ(run.output, opening(tree) + kClosing);
}

TEST(SpreadTest, FailedCopiesAreReportedAndTheRunStillCompletes) {
  TreeRun tree;
  write_file(tree.root() / "site.nfo", kInfo);
  fs::create_directory(tree.root() / "LOCKED");
  const fs::path old_copy = tree.root() / "LOCKED" / "site.nfo";
  write_file(old_copy, "old copy\r\n");
  fs::permissions(old_copy, fs::perms::owner_read | fs::perms::group_read);

  RunResult run = tree.run("mireldon");
  // The old copy stands, and the subdirectory is kept with its line.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, opening(tree) + "copying nfo to dir: LOCKED \r\n" +
                            "Access denied\r\n" +                              // del site.nfo
                            "Access denied\r\n        0 file(s) copied\r\n" +  // copy
                            "LOCKED  kept: copy refused\r\n" + kClosing);
  EXPECT_EQ(read_file(old_copy), "old copy\r\n");
}

TEST(SpreadTest, MissingInfoFileEndsTheRunBeforeAnySubdirectory) {
  TreeRun tree;
  tree.wrap_interpreter();
  fs::create_directory(tree.root() / "OLD");
  write_file(tree.root() / "OLD" / "site.nfo", "old copy\r\n");

  RunResult run = tree.run("mireldon");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(is_output_then_report(run.output, opening(tree), "File not found", "MIRELDON"));
  // In a subdirectory "del site.nfo" comes before the copy, so going on without a source would
  // lose the old copy. A record that ends at the listing shows the run stopped ahead of that.
  EXPECT_EQ(tree.recorded_commands(), (std::vector<std::string>{"cd", "dir *. > filelist.lst"}));
  EXPECT_EQ(read_file(tree.root() / "OLD" / "site.nfo"), "old copy\r\n");
}

// Two subdirectories with old copies, the first in listing order being the one a case picks
// on; each case's interpreter step (`shell_step`, see TreeRun::wrap_interpreter, with $FIRST
// its name) fails or stops the run at that subdirectory. No old copy is lost but by the
// failure the case makes, and the run says so.
class CopyEndsTest : public testing::Test {
 protected:
  CopyEndsTest() {
    write_file(tree_.root() / "site.nfo", kInfo);
    for (const char* name : {"A", "B"}) {
      fs::create_directory(tree_.root() / name);
      write_file(tree_.root() / name / "site.nfo", "old copy\r\n");
    }
    const std::vector<std::string> names = subdirectories_in_listing_order(tree_.root());
    first_ = names[0];
    second_ = names[1];
  }

  std::string copy_in(const std::string& name) const {
    return read_file(tree_.root() / name / "site.nfo");
  }

  TreeRun tree_;
  std::string first_;
  std::string second_;
};

// A file size limit below the info file's size: nothing is deleted, the run ends at once. The
// size is what the copy reads, also through a link.
class SizeLimitTest : public CopyEndsTest, public testing::WithParamInterface<bool> {};

TEST_P(SizeLimitTest, KeepsEveryOldCopy) {
  const std::string big(100 * 1024, 'x');
  fs::remove(tree_.root() / "site.nfo");
  if (GetParam()) {
    write_file(tree_.root() / "big.dat", big);
    fs::create_symlink("big.dat", tree_.root() / "site.nfo");
  } else {
    write_file(tree_.root() / "site.nfo", big);
  }
  tree_.wrap_interpreter();
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 80 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const RunResult dry = tree_.run_dry("mireldon", "-n");
  const RunResult run = tree_.run("mireldon");
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

  // The dry run ends where the run does, promising nothing.
  EXPECT_EQ(dry.status, 1);
  EXPECT_TRUE(is_output_then_report(dry.output,
                                    opening(tree_) + "copying nfo to dir: " + first_ + " \r\n",
                                    "Disk full", "MIRELDON"))
      << dry.output;
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(is_output_then_report(run.output,
                                    opening(tree_) + "copying nfo to dir: " + first_ + " \r\n",
                                    "Disk full", "MIRELDON"))
      << run.output;
  // Each run: the opening commands and the "cd" into the first subdirectory, and no more.
  const std::vector<std::string> commands = {"cd", "dir *. > filelist.lst", "cd " + first_ + " "};
  std::vector<std::string> both = commands;
  both.insert(both.end(), commands.begin(), commands.end());
  EXPECT_EQ(tree_.recorded_commands(), both);
  EXPECT_EQ(copy_in(first_), "old copy\r\n");
  EXPECT_EQ(copy_in(second_), "old copy\r\n");
}

INSTANTIATE_TEST_SUITE_P(InfoFiles, SizeLimitTest, testing::Bool(), [](const auto& param_info) {
  return std::string(param_info.param ? "linked" : "plain");
});

// A copy that fails after its old copy was deleted (here the root's info file goes at that
// moment) lost that copy: the run ends there, before the next subdirectory loses its own.
TEST_F(CopyEndsTest, LostCopyEndsTheRun) {
  tree_.wrap_interpreter("[ \"$2\" = 'copy site.nfo " + first_ +
                         " ' ] && mv \"$ROOT/site.nfo\" \"$ROOT/../away\"");
  const RunResult run = tree_.run("mireldon");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("\r\nPath/File access error in module MIRELDON"), std::string::npos)
      << run.output;
  EXPECT_EQ(tree_.recorded_commands().back(), "copy site.nfo " + first_ + " ");
  EXPECT_FALSE(fs::exists(tree_.root() / first_ / "site.nfo"));
  EXPECT_EQ(copy_in(second_), "old copy\r\n");
}

// A stop signal between "del" and "copy" takes effect once the copy has ended.
TEST_F(CopyEndsTest, StopAfterDelWaitsForTheCopy) {
  tree_.wrap_interpreter("[ \"$2\" = 'del site.nfo' ] && kill -TERM $PPID");
  const RunResult run = tree_.run("mireldon");
  EXPECT_EQ(run.signal, SIGTERM);
  const std::vector<std::string> commands = tree_.recorded_commands();
  EXPECT_EQ(std::vector<std::string>(commands.end() - 3, commands.end()),
            (std::vector<std::string>{"del site.nfo", "cd..", "copy site.nfo " + first_ + " "}));
  EXPECT_EQ(copy_in(first_), kInfo);
  EXPECT_EQ(copy_in(second_), "old copy\r\n");
}

}  // namespace
}  // namespace e2e
