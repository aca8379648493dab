#include "common/entry_steps.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/fake_env.h"

namespace common {
namespace {

// The fake interpreter's "cd": where each command leaves the run.
class EntryStepsTest : public testing::Test {
 protected:
  EntryStepsTest() {
    env_.on_command = [this](std::string_view command) {
      commands_.emplace_back(command);
      env_.cwd = next_dir_;
    };
  }

  const platform::DosDir root_{"C:\\TREE", "/tree"};
  platform::DosDir next_dir_;
  test_support::FakeEnv env_;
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
};

class EnterEntryTest : public EntryStepsTest, public testing::WithParamInterface<EnterCase> {};

TEST_P(EnterEntryTest, EntersOnlyTheChildOrEndsTheRun) {
  env_.cwd = GetParam().root;
  next_dir_ = GetParam().after;
  switch (GetParam().outcome) {
    case Outcome::kEntered:
    case Outcome::kSkipped:
      EXPECT_EQ(enter_entry(runtime_, GetParam().root, "GAMES "),
                GetParam().outcome == Outcome::kEntered);
      // A subdirectory not entered is kept, with its line.
      EXPECT_EQ(env_.stdout_bytes,
                GetParam().outcome == Outcome::kEntered ? "" : "GAMES  kept: not entered\r\n");
      break;
    case Outcome::kRunEnded:
      EXPECT_THROW(enter_entry(runtime_, GetParam().root, "GAMES "), test_support::FakeEnv::Exit);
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
        EnterCase{"drive_root_stayed", {"C:\\", "/"}, {"C:\\", "/"}, Outcome::kSkipped}),
    test_support::CaseName());

TEST_F(EntryStepsTest, ReturnToRootGoesOnWhenBack) {
  env_.cwd = {"C:\\TREE\\GAMES", "/tree/games"};
  next_dir_ = root_;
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

}  // namespace
}  // namespace common
