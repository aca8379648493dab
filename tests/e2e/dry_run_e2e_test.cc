// A dry run of either utility end to end: the lines of a real run, each step that would change
// the tree named instead of taken, and the tree left exactly as it was but for the top listing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/tree_run.h"

namespace e2e {
namespace {

const std::string kInfo = "Site information\r\n";

class DryRunTest : public testing::TestWithParam<const char*> {
 protected:
  // Empty subdirectories, one holding only a probe file an earlier run left, a full one, a
  // read-only file, a link, an old log and old copies of the info file; `before_` is its digest
  // without the left-over probe file, which a dry run deletes as a run does.
  DryRunTest() {
    for (const char* name : {"EMPTY", "quiet", "LEFT", "FULL", "FULL/INNER", "OLD"}) {
      fs::create_directory(tree_.root() / name);
    }
    write_file(tree_.root() / "FULL" / "KEEP.TXT", "kept\r\n");
    fs::permissions(tree_.root() / "FULL" / "KEEP.TXT", fs::perms::owner_read);
    write_file(tree_.root() / "OLD" / "site.nfo", "old copy\r\n");
    write_file(tree_.root() / "site.nfo", kInfo);
    fs::permissions(tree_.root() / "site.nfo", fs::perms::owner_read | fs::perms::owner_write);
    write_file(tree_.root() / "kestovan.log", "EARLIER  is an empty dir...deleting\r\n");
    fs::create_symlink("FULL", tree_.root() / "LINK");
    before_ = tree_digest(tree_.root());
    leave_probe_behind(tree_.root() / "LEFT");
    tree_.wrap_interpreter();
  }

  std::string opening() const { return "root directory:\r\n" + tree_.root_dos_path() + "\r\n"; }

  // The DOS names of the subdirectories, in listing order; the link shows as a file.
  std::vector<std::string> subdirectories() const {
    std::vector<std::string> names;
    for (const std::string& name : subdirectories_in_listing_order(tree_.root())) {
      if (name != "LINK") names.push_back(name == "quiet" ? "QUIET" : name);
    }
    return names;
  }

  // The tree after the run, as `before_` shows it: the top listing is the one file a dry run
  // leaves behind.
  std::string after() const {
    EXPECT_TRUE(fs::is_regular_file(tree_.root() / "filelist.lst"));
    return tree_digest(tree_.root(), {"filelist.lst"});
  }

  TreeRun tree_;
  std::string before_;
};

TEST_P(DryRunTest, SweepNamesWhatItWouldRemoveAndRemovesNothing) {
  std::string expected = opening();  // no "del kestovan.log", so no "File not found" for it
  std::vector<std::string> commands = {"cd", "dir *. > filelist.lst"};
  for (const std::string& name : subdirectories()) {
    expected += "checking dir: " + name + " \r\n";
    if (name != "FULL" && name != "OLD") {
      expected += name + "  is an empty dir...would be deleted\r\n";
    }
    for (const std::string& command : {"cd " + name + " ", std::string("dir > dirtemp.tmp"),
                                       std::string("del dirtemp.tmp"), std::string("cd..")}) {
      commands.push_back(command);
    }
  }
  expected += " 3  empty directories found\r\n";

  const RunResult run = tree_.run_dry("kestovan", GetParam());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(tree_.recorded_commands(), commands);
  EXPECT_EQ(after(), before_);
}

TEST_P(DryRunTest, SpreadNamesWhereItWouldCopyAndCopiesNothing) {
  std::string expected = opening();
  std::vector<std::string> commands = {"cd", "dir *. > filelist.lst"};
  for (const std::string& name : subdirectories()) {
    expected +=
        "copying nfo to dir: " + name + " \r\n" + name + "  would get a copy of site.nfo\r\n";
    commands.push_back("cd " + name + " ");
    commands.push_back("cd..");
  }
  expected += "\r\n\r\nsite.nfo copying completed\r\n";

  const RunResult run = tree_.run_dry("mireldon", GetParam());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(tree_.recorded_commands(), commands);
  // The left-over probe file is kestovan's; mireldon leaves it where it is.
  fs::remove(tree_.root() / "LEFT" / "dirtemp.tmp");
  EXPECT_EQ(after(), before_);
}

INSTANTIATE_TEST_SUITE_P(Options, DryRunTest, testing::Values("-n", "--dry-run"),
                         [](const auto& param_info) {
                           return std::string(param_info.index == 0 ? "short" : "long");
                         });

}  // namespace
}  // namespace e2e
