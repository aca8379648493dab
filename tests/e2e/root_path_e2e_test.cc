// The DOS path of the root directory holds DOS names only, also for a user who may enter a folder
// above the root but not read it: a host name with a blank, a line end or a control byte in it
// never reaches "cd"'s output, the listing's "Directory of" line or the hand-over.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/tree_run.h"

namespace e2e {
namespace {

struct NameCase {
  const char* what;
  std::string root_name;
};

// True when the only control bytes in `text` are the CR LF pairs that end its lines.
bool only_whole_lines(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      return false;
    }
  }
  return true;
}

class UnreadableParentTest : public testing::TestWithParam<NameCase> {};

TEST_P(UnreadableParentTest, RootShowsUnderItsAlias) {
  // The run's user may pass through LOCKED but not read it, so no listing of LOCKED can tell
  // the DOS name of the root; root itself reads anything, so it runs as "nobody".
  const passwd* nobody = getuid() == 0 ? getpwnam("nobody") : nullptr;
  if (getuid() == 0 && nobody == nullptr) GTEST_SKIP() << "no unprivileged user to run as";
  TreeRun tree(fs::path("LOCKED") / GetParam().root_name);
  fs::create_directory(tree.root() / "EMPTY");
  fs::create_directory(tree.root() / "FULL");
  write_file(tree.root() / "FULL" / "KEEP.TXT", "kept\r\n");
  // As a reader of LOCKED sees it, before LOCKED is closed.
  const std::string root_path = tree.root_dos_path();
  if (nobody != nullptr) tree.run_as(nobody->pw_uid, nobody->pw_gid);
  ASSERT_EQ(chmod((tree.base() / "LOCKED").c_str(), 0111), 0);

  RunResult run = tree.run("kestovan");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.output.starts_with("root directory:\r\n" + root_path + "\r\n")) << run.output;
  EXPECT_TRUE(only_whole_lines(run.output)) << run.output;
  EXPECT_TRUE(run.output.ends_with(" 1  empty directories found\r\n")) << run.output;
  EXPECT_FALSE(fs::exists(tree.root() / "EMPTY"));
  EXPECT_EQ(read_file(tree.root() / "FULL" / "KEEP.TXT"), "kept\r\n");
}

INSTANTIATE_TEST_SUITE_P(Names, UnreadableParentTest,
                         testing::Values(NameCase{"blank", "My Tree"},
                                         // The CR would end the "Directory of" line and begin a
                                         // line that reads as an entry of the listing.
                                         NameCase{"line_end",
                                                  "t\rGAMES        <DIR>         01-02-24  10:00a"},
                                         NameCase{"control_bytes", "tab\there\n\x1B[2J"}),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

}  // namespace
}  // namespace e2e
