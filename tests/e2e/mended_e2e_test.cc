// The steps of both utilities never act outside the root directory's tree: a subdirectory that
// "cd" can't enter is passed over, and one moved away with the root before its "cd.." is kept
// with no command run there.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/tree_run.h"

namespace e2e {
namespace {

struct Program {
  const char* name;
  const char* module;
  const char* first_line;  // for a subdirectory named GONE
  const char* last_line;   // of a run with one subdirectory, empty and kept
};

class MendedTest : public testing::TestWithParam<Program> {
 protected:
  // The root holds the files a step run in the root itself would harm: the probe file that
  // "dir > dirtemp.tmp" would overwrite and "del dirtemp.tmp" delete, and the info file that
  // "del site.nfo" would delete.
  void SetUp() override {
    write_file(tree_.root() / "dirtemp.tmp", "root's own file\r\n");
    write_file(tree_.root() / "site.nfo", "info\r\n");
  }

  TreeRun tree_;
};

TEST_P(MendedTest, SubdirectoryThatCantBeEnteredIsPassedOver) {
  // GONE is removed between the listing and its "cd", as another program could do.
  tree_.wrap_interpreter("[ \"$2\" = 'cd GONE ' ] && rmdir \"$ROOT/GONE\"");
  fs::create_directory(tree_.root() / "GONE");
  fs::create_directory(tree_.root() / "STAYS");
  write_file(tree_.root() / "STAYS" / "KEEP.TXT", "kept\r\n");

  RunResult run = tree_.run(GetParam().name);
  // GONE is kept with its line, and the status says so.
  EXPECT_EQ(run.status, 1);
  std::string skipped = GetParam().first_line +
                        std::string("GONE \r\nInvalid directory\r\nGONE  kept: not entered\r\n");
  EXPECT_NE(run.output.find(skipped), std::string::npos) << run.output;

  std::vector<std::string> commands = tree_.recorded_commands();
  auto gone = std::find(commands.begin(), commands.end(), "cd GONE ");
  ASSERT_NE(gone, commands.end());
  // Nothing of GONE's steps ran: next comes STAYS's "cd" or the end of the run.
  EXPECT_TRUE(gone + 1 == commands.end() || *(gone + 1) == "cd STAYS ") << *(gone + 1);
  EXPECT_EQ(read_file(tree_.root() / "dirtemp.tmp"), "root's own file\r\n");
  EXPECT_EQ(read_file(tree_.root() / "site.nfo"), "info\r\n");
  EXPECT_EQ(read_file(tree_.root() / "STAYS" / "KEEP.TXT"), "kept\r\n");
  EXPECT_NE(run.output.find(GetParam().first_line + std::string("STAYS \r\n")), std::string::npos);
}

TEST_P(MendedTest, ReturnFromARootMovedAwayKeepsTheSubdirectory) {
  // The root is moved away while the run is inside WORK, so "cd.." would lead somewhere else.
  tree_.wrap_interpreter("[ \"$2\" = 'cd..' ] && mv \"$ROOT\" \"$ROOT.moved\"");
  fs::create_directory(tree_.root() / "WORK");
  fs::path moved = tree_.root().string() + ".moved";

  RunResult run = tree_.run(GetParam().name);
  EXPECT_EQ(run.status, 1);
  ASSERT_TRUE(fs::is_directory(moved / "WORK"));
  // The interpreter of "cd.." finds its directory no longer where its path leads: it runs
  // nothing and hands back "Path not found". WORK is kept, and the run gets back to the root
  // it holds, wherever that is now, and ends as usual.
  EXPECT_NE(run.output.find("WORK  kept: moved away\r\n"), std::string::npos) << run.output;
  EXPECT_TRUE(run.output.ends_with(GetParam().last_line)) << run.output;
  // Nothing ran after the "cd..", nothing was removed or copied.
  std::vector<std::string> commands = tree_.recorded_commands();
  EXPECT_EQ(commands.back(), "cd..");
  EXPECT_EQ(read_file(moved / "dirtemp.tmp"), "root's own file\r\n");
  EXPECT_EQ(read_file(moved / "site.nfo"), "info\r\n");
  EXPECT_FALSE(fs::exists(moved / "WORK" / "site.nfo"));
}

INSTANTIATE_TEST_SUITE_P(Programs, MendedTest,
                         testing::Values(Program{"kestovan", "KESTOVAN", "checking dir: ",
                                                 " 1  empty directories found\r\n"},
                                         Program{"mireldon", "MIRELDON", "copying nfo to dir: ",
                                                 "site.nfo copying completed\r\n"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace e2e
