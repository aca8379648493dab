// A subdirectory that can't be treated as asked is kept with a line that says why, the run goes
// on with every other one, and its exit status is 1.
#include <pwd.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/tree_run.h"
#include "tests/support/case_name.h"

namespace e2e {
namespace {

struct KeptCase {
  const char* what;
  bool as_nobody;  // needs a user the host refuses things to (skipped when not root)
  // Makes BAD in the tree, and whatever else its case needs; the tree also holds the empty
  // OTHER, which the run removes whatever order the two come in.
  std::function<void(TreeRun&)> make;
  std::function<void(TreeRun&)> after_run_as;
  const char* lines;  // what the run prints for BAD, from its removal line or kept line on
  int found;          // the count the run ends with
};

void PrintTo(const KeptCase& c, std::ostream* out) {
  *out << c.what;
}

class KeptTest : public testing::TestWithParam<KeptCase> {};

TEST_P(KeptTest, OneSubdirectoryNeverStopsTheRun) {
  const KeptCase& c = GetParam();
  const passwd* nobody = getuid() == 0 ? getpwnam("nobody") : nullptr;
  if (c.as_nobody && nobody == nullptr) GTEST_SKIP() << "not root, or no unprivileged user";
  TreeRun tree;
  fs::create_directory(tree.root() / "BAD");
  fs::create_directory(tree.root() / "OTHER");
  c.make(tree);
  if (c.as_nobody) tree.run_as(nobody->pw_uid, nobody->pw_gid);
  if (c.after_run_as) c.after_run_as(tree);

  const RunResult run = tree.run("kestovan");
  fs::permissions(tree.root() / "BAD", fs::perms::owner_all);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(c.lines), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("checking dir: OTHER \r\n"), std::string::npos) << run.output;
  EXPECT_TRUE(run.output.ends_with(" " + std::to_string(c.found) + "  empty directories found\r\n"))
      << run.output;
  EXPECT_TRUE(fs::is_directory(tree.root() / "BAD"));
  EXPECT_FALSE(fs::exists(tree.root() / "OTHER"));
  // The log holds the removals only.
  EXPECT_EQ(read_file(tree.root() / "kestovan.log"), "OTHER  is an empty dir...deleting\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Sweep, KeptTest,
    testing::Values(
        // An entry made in BAD after its probe: the host refuses the removal, whose line was
        // already printed; it counts as found.
        KeptCase{"entry_made_after_the_probe",
                 false,
                 [](TreeRun& tree) {
                   tree.wrap_interpreter(
                       "[ \"$2\" = 'cd..' ] && [ \"${PWD##*/}\" = BAD ] && touch late");
                 },
                 {},
                 "BAD  is an empty dir...deleting\r\nBAD  kept: Path/File access error\r\n",
                 2},
        // A subdirectory its user may not write the probe in.
        KeptCase{"probe_refused", true, [](TreeRun&) {},
                 [](TreeRun& tree) { fs::permissions(tree.root() / "BAD", fs::perms(0555)); },
                 "checking dir: BAD \r\nBAD  kept: Path/File access error\r\n", 1}),
    test_support::CaseName());

}  // namespace
}  // namespace e2e
