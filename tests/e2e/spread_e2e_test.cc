// MIRELDON run end to end with the built interpreter.
#include <chrono>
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
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, opening(tree) + "copying nfo to dir: LOCKED \r\n" +
                            "Access denied\r\n" +                              // del site.nfo
                            "Access denied\r\n        0 file(s) copied\r\n" +  // copy
                            kClosing);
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
  EXPECT_EQ(tree.recorded_commands(), (std::vector<std::string>{"cd", "dir *. > filelist.lst"}));
  EXPECT_EQ(read_file(tree.root() / "OLD" / "site.nfo"), "old copy\r\n");
}

}  // namespace
}  // namespace e2e
