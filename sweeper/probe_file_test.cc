#include "sweeper/probe_file.h"

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fake_env.h"

namespace sweeper {
namespace {

constexpr char kDir[] = "C:\\TREE\\SUB";

// What "dir > dirtemp.tmp" writes into C:\TREE\SUB when it holds one file besides the probe.
std::vector<std::string> leftover() {
  // The table below edits these lines by index: 3 names the directory, 5 and 6 are the dot
  // entries, 7 is the probe, 8 the other file and 9 the summary. With 11 lines the summary is
  // expected at 11 - 2 = 9 and has to count 9 - 5 = 4 entries, the dot entries included.
  return {"",
          " Volume in drive C has no label",
          " Volume Serial Number is C2CE-48AD",
          " Directory of C:\\TREE\\SUB",
          "",
          ".            <DIR>         12-22-26   3:01p",
          "..           <DIR>         12-22-26  12:59a",
          "DIRTEMP  TMP             0 12-22-26   3:01p",
          "A        TXT         1,024 01-01-80  11:00p",
          "        4 file(s)          1,024 bytes",
          "                  84,111,142,912 bytes free"};
}

std::string text_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(BeginsWithProbeHeadingTest, OnlyTheHeadingOfThisDirectorysListing) {
  const struct {
    const char* what;
    std::function<void(std::vector<std::string>*)> change;
    bool ours;
  } cases[] = {
      {"as written", [](auto*) {}, true},
      {"cut after its directory line", [](auto* l) { l->resize(4); }, true},
      {"line after the end", [](auto* l) { l->push_back("what was there before"); }, true},
      {"volume label", [](auto* l) { (*l)[1] = " Volume in drive C is TREES"; }, true},
      {"cut before its directory line", [](auto* l) { l->resize(3); }, false},
      {"another directory", [](auto* l) { (*l)[3] = " Directory of C:\\TREE\\OTHER"; }, false},
      {"the parent directory", [](auto* l) { (*l)[3] = " Directory of C:\\TREE"; }, false},
      {"a directory below", [](auto* l) { (*l)[3] = " Directory of C:\\TREE\\SUB\\X"; }, false},
      {"another drive", [](auto* l) { (*l)[1] = " Volume in drive D has no label"; }, false},
      {"volume line run on", [](auto* l) { (*l)[1] += "!"; }, false},
      {"no serial number", [](auto* l) { (*l)[2] = " Volume Serial"; }, false},
      {"text above the heading", [](auto* l) { (*l)[0] = "my notes"; }, false},
      {"user's text",
       [](auto* l) {
         *l = {"my notes", "more notes"};
       },
       false},
      {"nothing", [](auto* l) { l->clear(); }, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = leftover();
    c.change(&lines);
    EXPECT_EQ(begins_with_probe_heading(lines, kDir), c.ours) << c.what;
  }
}

class ProbePlaceTest : public testing::Test {
 protected:
  // The DOS name is what the listing's heading is compared with; the host path is where the fake
  // keeps the directory's files.
  ProbePlaceTest() { env_.cwd = {kDir, "/tree/sub"}; }

  test_support::FakeEnv env_;
  common::Runtime runtime_{env_, nullptr, "KESTOVAN"};
};

// The place is claimed before the listing: a missing probe file is made, and either file is
// held for the run.
TEST_F(ProbePlaceTest, ClaimedWithoutAProbeFileOrWithOneLeftBehind) {
  const std::string probe = "/tree/sub/dirtemp.tmp";
  EXPECT_TRUE(claim_probe_place(runtime_, 2).claimed);
  // Made holding the mark, so that a killed run's file is known as the sweep's own.
  EXPECT_EQ(env_.files[probe], std::string(kProbeMark) + "\r\n");
  EXPECT_TRUE(claim_probe_place(runtime_, 2).claimed);
  env_.files[probe] = text_of(leftover());
  EXPECT_TRUE(claim_probe_place(runtime_, 2).claimed);
  // Killed before ">" cut its listing written over a longer one.
  env_.files[probe] = text_of(leftover()) + "TXT         1,024 01-01-80  11:00p\r\n";
  EXPECT_TRUE(claim_probe_place(runtime_, 2).claimed);
  EXPECT_EQ(env_.held, (std::vector<std::string>{probe, probe, probe, probe}));
  EXPECT_TRUE(env_.open_files().empty());
}

// The probe file claimed is deleted at an end of the run that comes before its "del": no
// command runs by then. A stop signal that arrived before the claim makes no file at all.
TEST_F(ProbePlaceTest, AnEndBeforeItsDeleteDeletesTheProbe) {
  const std::string probe = "/tree/sub/dirtemp.tmp";
  ASSERT_TRUE(claim_probe_place(runtime_, 2).claimed);
  EXPECT_THROW(runtime_.fatal_error(platform::Error::kInputPastEndOfFile),
               test_support::FakeEnv::Exit);
  EXPECT_EQ(env_.deleted, std::vector<std::string>{probe});
  EXPECT_FALSE(env_.files.contains(probe));

  env_.stop = SIGTERM;
  EXPECT_THROW(claim_probe_place(runtime_, 2), test_support::FakeEnv::EndBySignal);
  EXPECT_FALSE(env_.files.contains(probe));
}

// Dropped once its "del" ran: another file put under the name since is never deleted.
TEST_F(ProbePlaceTest, ADroppedProbeIsLeftAlone) {
  ASSERT_TRUE(claim_probe_place(runtime_, 2).claimed);
  runtime_.drop_own_file();
  EXPECT_THROW(runtime_.end_on_signal(SIGTERM), test_support::FakeEnv::EndBySignal);
  EXPECT_TRUE(env_.deleted.empty());
}

TEST_F(ProbePlaceTest, TheUsersFileIsKept) {
  const std::string cases[] = {
      "my own notes\r\n",
      "",
      // Another directory's listing.
      text_of({"", " Volume in drive C has no label", " Volume Serial Number is C2CE-48AD",
               " Directory of C:\\TREE", ""}),
      std::string(kProbeMark) + "\r\nand a line of mine\r\n",
      // Longer than a line may be, so reading it line by line could end the run.
      std::string(common::kMaxLineLength + 1, 'x'),
  };
  for (const std::string& content : cases) {
    env_.files["/tree/sub/dirtemp.tmp"] = content;
    const ProbeClaim claim = claim_probe_place(runtime_, 2);
    EXPECT_FALSE(claim.claimed) << content.substr(0, 20);
    EXPECT_EQ(claim.reason, kUsersProbeName);
    EXPECT_EQ(env_.files["/tree/sub/dirtemp.tmp"], content);
    EXPECT_TRUE(env_.open_files().empty());
  }
}

// A probe listing as it was left behind, but one that may not be written (read-only, a link).
TEST_F(ProbePlaceTest, AProbeListingThatMayNotBeWrittenIsKept) {
  env_.files["/tree/sub/dirtemp.tmp"] = text_of(leftover());
  env_.open_errors["/tree/sub/dirtemp.tmp"] = platform::Error::kPathFileAccessError;
  EXPECT_EQ(claim_probe_place(runtime_, 2).reason, kUsersProbeName);
}

// A subdirectory the probe may not be made in is no failure of the run: its refusal is the
// reason the subdirectory is kept; a host short of memory still ends the run.
TEST_F(ProbePlaceTest, ARefusedPlaceGivesTheRefusal) {
  env_.open_errors["/tree/sub/dirtemp.tmp"] = platform::Error::kPathFileAccessError;
  const ProbeClaim claim = claim_probe_place(runtime_, 2);
  EXPECT_FALSE(claim.claimed);
  EXPECT_EQ(claim.reason, "Path/File access error");
  env_.open_errors["/tree/sub/dirtemp.tmp"] = platform::Error::kOutOfMemory;
  EXPECT_THROW(claim_probe_place(runtime_, 2), test_support::FakeEnv::Exit);
}

}  // namespace
}  // namespace sweeper
