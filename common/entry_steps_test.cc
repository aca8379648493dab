#include "common/entry_steps.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/fake_env.h"

namespace common {
namespace {

// The fake interpreter's "cd": where each command leaves the run. The root is known by its
// identity; with `next_replaced`, another directory stands at the path the command leaves.
class EntryStepsTest : public testing::Test {
 protected:
  static constexpr platform::DirIdentity kRootIdentity{9, 1};

  EntryStepsTest() {
    env_.on_command = [this](std::string_view command) {
      commands_.emplace_back(command);
      env_.cwd = next_dir_;
      if (next_replaced_) env_.identities[next_dir_.host] = {9, 2};
    };
  }

  RootDir root_at(const platform::DosDir& dir) {
    env_.identities[dir.host] = kRootIdentity;
    return {dir, kRootIdentity};
  }

  test_support::FakeEnv env_;
  const RootDir root_ = root_at({"C:\\TREE", "/tree"});
  platform::DosDir next_dir_;
  bool next_replaced_ = false;
  Runtime runtime_{env_, nullptr, "KESTOVAN"};
  std::vector<std::string> commands_;
};

// Where "cd GAMES " leaves the run, and what the entry step makes of it.
enum class Outcome { kEntered, kSkipped, kRunEnded };

struct EnterCase {
  const char* what;
  platform::DosDir root;
  platform::DosDir after;
  Outcome outcome;
  bool replaced = false;  // another directory stands at `after`'s path
};

// EntryStepsTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EnterEntryTest : public EntryStepsTest, public testing::WithParamInterface<EnterCase> {};

TEST_P(EnterEntryTest, EntersOnlyTheChildOrEndsTheRun) {
  const RootDir root = root_at(GetParam().root);
  env_.cwd = GetParam().root;
  next_dir_ = GetParam().after;
  next_replaced_ = GetParam().replaced;
  switch (GetParam().outcome) {
    case Outcome::kEntered:
    case Outcome::kSkipped:
      EXPECT_EQ(enter_entry(runtime_, root, "GAMES "), GetParam().outcome == Outcome::kEntered);
      // A subdirectory not entered is kept, with its line.
      EXPECT_EQ(env_.stdout_bytes,
                GetParam().outcome == Outcome::kEntered ? "" : "GAMES  kept: not entered\r\n");
      break;
    case Outcome::kRunEnded:
      EXPECT_THROW(enter_entry(runtime_, root, "GAMES "), test_support::FakeEnv::Exit);
      EXPECT_TRUE(env_.stdout_bytes.starts_with("\r\nPath not found in module KESTOVAN"))
          << env_.stdout_bytes;
      break;
  }
  EXPECT_EQ(commands_, std::vector<std::string>{"cd GAMES "});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnterEntryTest,
    testing::Values(
        EnterCase{
            "child", {"C:\\TREE", "/tree"}, {"C:\\TREE\\GAMES", "/tree/games"}, Outcome::kEntered},
        EnterCase{"stayed", {"C:\\TREE", "/tree"}, {"C:\\TREE", "/tree"}, Outcome::kSkipped},
        EnterCase{"other_child",
                  {"C:\\TREE", "/tree"},
                  {"C:\\TREE\\MUSIC", "/tree/music"},
                  Outcome::kRunEnded},
        EnterCase{"grandchild",
                  {"C:\\TREE", "/tree"},
                  {"C:\\TREE\\A\\B", "/tree/a/b"},
                  Outcome::kRunEnded},
        EnterCase{"parent", {"C:\\TREE", "/tree"}, {"C:\\", "/"}, Outcome::kRunEnded},
        EnterCase{
            "same_prefix", {"C:\\TREE", "/tree"}, {"C:\\TREEX", "/treex"}, Outcome::kRunEnded},
        EnterCase{"child_of_drive_root", {"C:\\", "/"}, {"C:\\GAMES", "/games"}, Outcome::kEntered},
        EnterCase{"drive_root_stayed", {"C:\\", "/"}, {"C:\\", "/"}, Outcome::kSkipped},
        // The root's path, but the root was moved away and another directory put there.
        EnterCase{"root_replaced",
                  {"C:\\TREE", "/tree"},
                  {"C:\\TREE", "/tree"},
                  Outcome::kRunEnded,
                  true}),
    test_support::CaseName());

TEST_F(EntryStepsTest, ReturnToRootGoesOnWhenBack) {
  env_.cwd = {"C:\\TREE\\GAMES", "/tree/games"};
  next_dir_ = root_.dir;
  EXPECT_TRUE(return_to_root(runtime_, root_, "GAMES "));
  EXPECT_EQ(commands_, std::vector<std::string>{"cd.."});
  EXPECT_EQ(env_.stdout_bytes, "");
}

TEST_F(EntryStepsTest, ReturnElsewhereEndsTheRunWithPathNotFound) {
  env_.cwd = {"C:\\TREE\\GAMES", "/tree/games"};
  next_dir_ = {"C:\\TREE\\GAMES", "/tree/games"};
  EXPECT_THROW(return_to_root(runtime_, root_, "GAMES "), test_support::FakeEnv::Exit);
  EXPECT_TRUE(env_.stdout_bytes.starts_with("\r\nPath not found in module KESTOVAN"))
      << env_.stdout_bytes;
}

// Back at the root's path is not back in the root when another directory stands there now.
TEST_F(EntryStepsTest, ReturnToARootReplacedEndsTheRunWithPathNotFound) {
  env_.cwd = {"C:\\TREE\\GAMES", "/tree/games"};
  next_dir_ = root_.dir;
  next_replaced_ = true;
  EXPECT_THROW(return_to_root(runtime_, root_, "GAMES "), test_support::FakeEnv::Exit);
  EXPECT_TRUE(env_.stdout_bytes.starts_with("\r\nPath not found in module KESTOVAN"))
      << env_.stdout_bytes;
}

// A subdirectory moved away after "cd": the interpreter runs nothing there and hands back a
// failure. The run gets back to the root without a command when it can, and keeps the entry.
struct MovedCase {
  const char* what;
  bool back_to_cd = false;  // the step is "cd..", through return_to_root
  platform::Error handed_back = platform::Error::kPathNotFound;
  bool start_lost = false;                             // the root can't be made current again
  platform::DirIdentity start_identity = {9, 1};       // what stands where the run returns
  const char* ending = "GAMES  kept: moved away\r\n";  // "": the run ends with this report
  const char* report = "";
};

class MovedEntryTest : public EntryStepsTest, public testing::WithParamInterface<MovedCase> {};

TEST_P(MovedEntryTest, KeptAndBackAtTheRootByHandle) {
  const MovedCase& c = GetParam();
  env_.cwd = next_dir_ = {"C:\\TREE\\GAMES", "/tree/games"};
  env_.handed_back = c.handed_back;
  env_.start_lost = c.start_lost;
  env_.identities[root_.dir.host] = c.start_identity;
  const auto step = [&] {
    return c.back_to_cd ? return_to_root(runtime_, root_, "GAMES ")
                        : run_in_entry(runtime_, root_, "GAMES ", "del site.nfo");
  };
  if (*c.report != '\0') {
    EXPECT_THROW(step(), test_support::FakeEnv::Exit);
    EXPECT_TRUE(env_.stdout_bytes.starts_with(c.report)) << env_.stdout_bytes;
  } else {
    EXPECT_FALSE(step());
    EXPECT_EQ(env_.stdout_bytes, c.ending);
    EXPECT_EQ(env_.cwd.host, root_.dir.host);
  }
  EXPECT_EQ(commands_.size(), 1u);  // nothing runs after the failure
  EXPECT_EQ(env_.returns_to_start, c.handed_back == platform::Error::kPathNotFound ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovedEntryTest,
    testing::Values(MovedCase{"command"}, MovedCase{"cd_back", true},
                    MovedCase{"root_unreachable",
                              false,
                              platform::Error::kPathNotFound,
                              true,
                              {9, 1},
                              "",
                              "\r\nPath not found in module KESTOVAN"},
                    // The handle leads to another directory than the root the walk started in.
                    MovedCase{"not_the_root",
                              false,
                              platform::Error::kPathNotFound,
                              false,
                              {9, 2},
                              "",
                              "\r\nPath not found in module KESTOVAN"},
                    // Any other failure the interpreter hands back ends the run as it did.
                    MovedCase{"other_failure",
                              false,
                              platform::Error::kOutOfMemory,
                              false,
                              {9, 1},
                              "",
                              "\r\nOut of memory in module KESTOVAN"}),
    test_support::CaseName());

TEST_F(EntryStepsTest, CommandThatRanGoesOn) {
  env_.cwd = next_dir_ = {"C:\\TREE\\GAMES", "/tree/games"};
  EXPECT_TRUE(run_in_entry(runtime_, root_, "GAMES ", "del site.nfo"));
  EXPECT_EQ(env_.stdout_bytes, "");
  EXPECT_EQ(env_.cwd.host, "/tree/games");
  EXPECT_EQ(env_.returns_to_start, 0);
}

}  // namespace
}  // namespace common
