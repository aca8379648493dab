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
  return_to_root(runtime_, root_);
  EXPECT_EQ(commands_, std::vector<std::string>{"cd.."});
  EXPECT_EQ(env_.stdout_bytes, "");
}

TEST_F(EntryStepsTest, ReturnElsewhereEndsTheRunWithPathNotFound) {
  env_.cwd = {"C:\\TREE\\GAMES", "/tree/games"};
  next_dir_ = {"C:\\TREE\\GAMES", "/tree/games"};
  EXPECT_THROW(return_to_root(runtime_, root_), test_support::FakeEnv::Exit);
  EXPECT_TRUE(env_.stdout_bytes.starts_with("\r\nPath not found in module KESTOVAN"))
      << env_.stdout_bytes;
}

// Back at the root's path is not back in the root when another directory stands there now.
TEST_F(EntryStepsTest, ReturnToARootReplacedEndsTheRunWithPathNotFound) {
  env_.cwd = {"C:\\TREE\\GAMES", "/tree/games"};
  next_dir_ = root_.dir;
  next_replaced_ = true;
  EXPECT_THROW(return_to_root(runtime_, root_), test_support::FakeEnv::Exit);
  EXPECT_TRUE(env_.stdout_bytes.starts_with("\r\nPath not found in module KESTOVAN"))
      << env_.stdout_bytes;
}

}  // namespace
}  // namespace common
