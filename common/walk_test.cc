/*
 * Checks the sorting of single listing lines, then whole walks against a fake environment that
 * stands in for the interpreter and the disk. The fixture's command hook plays the interpreter:
 * when the listing command arrives, it stores prepared text as /tree/filelist.lst, which the walk
 * then opens and reads back. A run that ends early surfaces as a FakeEnv::Exit exception, with the
 * error message left in the captured standard output. Listings, open errors and replaced hooks
 * therefore have to be in place before the walk starts.
 */
#include "common/walk.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/fake_env.h"

namespace common {
namespace {

using Kind = ListingLine::Kind;

// One listing line and what is expected of it. The name is empty for the end and foreign kinds;
// for entries it keeps one blank of the padding, so "GAMES" padded to eight columns gives "GAMES
// ".
struct LineCase {
  const char* what;
  std::string line;
  Kind kind;
  std::string name;
};

class ClassifyTest : public testing::TestWithParam<LineCase> {};

TEST_P(ClassifyTest, NameRuleAndEndTest) {
  ListingLine got = classify_listing_line(GetParam().line);
  EXPECT_EQ(got.kind, GetParam().kind);
  EXPECT_EQ(got.name, GetParam().name);
}

// Columns count from 1 and the blanks in these strings matter. "GAMES" and 8 blanks fill 13
// columns, so the mark stands in 14-18. The 14-character size after "BIG" fills 13-26 exactly; the
// 19-character one starts in 13 too and runs to 31. "1234,567" and "1,23" both end in column 26 as
// a size should, so only their comma grouping makes them foreign.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassifyTest,
    testing::Values(
        LineCase{"directory", "GAMES        <DIR>         01-02-24  10:00a", Kind::kDirectory,
                 "GAMES "},
        LineCase{"eight_letters", "LONGNAME     <DIR>         01-02-24   3:03p", Kind::kDirectory,
                 "LONGNAME "},
        LineCase{"alias", "MFNPVK~1     <DIR>         12-31-99  12:00p", Kind::kDirectory,
                 "MFNPVK~1 "},
        LineCase{"file_without_extension", "NOTES                   27 01-02-24  10:00a",
                 Kind::kNotDirectory, "NOTES "},
        LineCase{"file_of_fourteen_columns", "BIG         99,999,999,999 01-02-24  10:00a",
                 Kind::kNotDirectory, "BIG "},
        LineCase{"file_wider_than_the_field", "BIG         123,456,789,012,345 01-02-24  10:00a",
                 Kind::kNotDirectory, "BIG "},
        LineCase{"summary", "        2 file(s)          0 bytes", Kind::kEnd, ""},
        LineCase{"single_blank", " ", Kind::kEnd, ""},
        // Lines that no listing of "dir *." holds.
        LineCase{"empty_line_is_no_end", "", Kind::kForeign, ""},
        LineCase{"no_blank", "GAMES", Kind::kForeign, ""},
        LineCase{"short_line", "A B", Kind::kForeign, ""},
        LineCase{"mark_elsewhere", "NOTES   <DIR>     01-02-24", Kind::kForeign, ""},
        LineCase{"dot_dot", "..           <DIR>         01-02-24  10:00a", Kind::kForeign, ""},
        LineCase{"lower_case", "games        <DIR>         01-02-24  10:00a", Kind::kForeign, ""},
        LineCase{"extension", "GAMES    OLD <DIR>         01-02-24  10:00a", Kind::kForeign, ""},
        LineCase{"redirect_in_name", ">..\\V.TXT    <DIR>         01-02-24  10:00a", Kind::kForeign,
                 ""},
        LineCase{"mark_then_path", "xxxxxxxxxxxxx<DIR>C:\\FAR\\AWAY\\VICTIM.TXT ", Kind::kForeign,
                 ""},
        LineCase{"extension_in_name_columns", "NOTE.S                  27 01-02-24   3:03p",
                 Kind::kForeign, ""},
        LineCase{"blank_inside_name", "MY DIR       <DIR>         01-02-24  10:00a", Kind::kForeign,
                 ""},
        LineCase{"control_byte_in_name", "GA\x01MES      <DIR>         01-02-24  10:00a",
                 Kind::kForeign, ""},
        LineCase{"text_after_the_mark", "GAMES        <DIR>     x   01-02-24  10:00a",
                 Kind::kForeign, ""},
        LineCase{"size_field_cut_short", "NOTES            27 01-02-24  10:00a notes of mine",
                 Kind::kForeign, ""},
        LineCase{"size_lead_too_long", "NOTES             1234,567 01-02-24  10:00a",
                 Kind::kForeign, ""},
        LineCase{"size_badly_grouped", "NOTES                 1,23 01-02-24  10:00a",
                 Kind::kForeign, ""},
        LineCase{"control_byte_in_stamp", "GAMES        <DIR>         01-02-24  10:00\x1B",
                 Kind::kForeign, ""},
        LineCase{"blank_after_the_stamp", "GAMES        <DIR>         01-02-24  10:00a ",
                 Kind::kForeign, ""},
        LineCase{"no_blank_before_the_host_name", "GAMES        <DIR>         01-02-24  10:00ax",
                 Kind::kForeign, ""},
        LineCase{"control_byte_in_host_name",
                 "MFNPVK~1     <DIR>         01-02-24  10:00a My\x1B[2JPhotos", Kind::kForeign, ""},
        // The host name after the time is not read.
        LineCase{"host_name", "MFNPVK~1     <DIR>         01-02-24  10:00a My Photos 2024",
                 Kind::kDirectory, "MFNPVK~1 "},
        LineCase{"host_name_like_an_entry",
                 "G0A1B2~1     <DIR>         01-02-24  10:00a games   <DIR>  01-02-24  10:00a",
                 Kind::kDirectory, "G0A1B2~1 "},
        LineCase{"host_name_after_a_wide_size",
                 "BIG         123,456,789,012,345 01-02-24  10:00a big file", Kind::kNotDirectory,
                 "BIG "}),
    test_support::CaseName());

std::string listing(const std::vector<std::string>& entries) {
  // Seven lines come before the entries: an empty one, two for the volume, the directory, another
  // empty one, then "." and "..". The count has to match what skip_heading drops, since a ".."
  // line left over would be foreign and end the run.
  std::string text =
      "\r\n Volume in drive C has no label\r\n Volume Serial Number is 1234-5678\r\n"
      " Directory of C:\\TREE\r\n\r\n"
      ".            <DIR>         01-02-24  10:00a\r\n"
      "..           <DIR>         01-02-24  10:00a\r\n";
  for (const std::string& entry : entries) text += entry + "\r\n";
  // The summary line starts with a blank, which ends the entries, so the "bytes free" line after
  // it is not classified.
  return text + "        0 file(s)          0 bytes\r\n         1000 bytes free\r\n";
}

class WalkTest : public testing::Test {
 protected:
  WalkTest() {
    // The hook reads listing_ when the command runs, not when the fixture is built, so a test may
    // fill listing_ in its body.
    env_.on_command = [this](std::string_view command) {
      commands_.emplace_back(command);
      // The match is on the whole command text; "cd" is recorded but writes no file.
      if (command == "dir *. > filelist.lst") env_.files["/tree/filelist.lst"] = listing_;
    };
  }

  // Runs the walk in the order its callers must keep. An Exit thrown on the way passes through,
  // and the names gathered so far are lost.
  std::vector<std::string> walk_all() {
    walk_.start_walk();
    walk_.skip_heading();
    std::vector<std::string> names;
    while (std::optional<std::string> name = walk_.next_entry()) names.push_back(*name);
    return names;
  }

  // The order of these members matters: runtime_ is built from env_ and walk_ holds a reference to
  // runtime_, and members are constructed in the order they are declared.
  test_support::FakeEnv env_;
  Runtime runtime_{env_, nullptr, "KESTOVAN"};
  Walk walk_{runtime_};
  std::string listing_;
  std::vector<std::string> commands_;
};

TEST_F(WalkTest, HandsOutDirectoriesInListingOrder) {
  listing_ = listing({"ZED          <DIR>         01-02-24  10:00a",
                      "NOTES                   27 01-02-24  10:00a",
                      "ABC          <DIR>         01-02-24  10:00a"});
  // ZED before ABC shows that the names are not sorted, and NOTES is passed over because it has a
  // size instead of the mark.
  EXPECT_EQ(walk_all(), (std::vector<std::string>{"ZED ", "ABC "}));
  EXPECT_EQ(commands_, (std::vector<std::string>{"cd", "dir *. > filelist.lst"}));
  EXPECT_EQ(env_.stdout_bytes, "root directory:\r\n");
  EXPECT_EQ(walk_.root().dir.host, "/tree");
}

TEST(WalkMoveTest, InterpreterThatMovesTheRunEndsItBeforeTheListingIsRead) {
  // A move during either command must end the run, so the check has to follow each of them, not
  // just the last.
  for (const std::string moving : {"cd", "dir *. > filelist.lst"}) {
    SCOPED_TRACE(moving);
    test_support::FakeEnv env;
    Runtime runtime{env, nullptr, "KESTOVAN"};
    Walk walk{runtime};
    env.on_command = [&](std::string_view command) {
      if (command == moving) env.cwd = {"C:\\ELSE", "/else"};
      // The listing is written wherever the run then stands, so a walk that skipped the check
      // would find a readable file there instead of failing for lack of one.
      env.files[env.cwd.host + "/filelist.lst"] =
          listing({"ZED          <DIR>         01-02-24  10:00a"});
    };
    EXPECT_THROW(walk.start_walk(), test_support::FakeEnv::Exit);
    // The root is still the starting directory, although the run now stands in /else: it is taken
    // before "cd" runs.
    EXPECT_EQ(walk.root().dir.host, "/tree");
    EXPECT_TRUE(env.stdout_bytes.starts_with("root directory:\r\n\r\nPath not found in module"))
        << env.stdout_bytes;
  }
}

// The root's path alone does not make the root: another directory put in its place is not it.
TEST(WalkMoveTest, RootReplacedUnderItsPathEndsTheRunBeforeTheListingIsRead) {
  test_support::FakeEnv env;
  Runtime runtime{env, nullptr, "KESTOVAN"};
  Walk walk{runtime};
  env.on_command = [&](std::string_view command) {
    // The path stays /tree and only the directory's identity changes, so comparing paths would not
    // notice.
    if (command == "cd") env.identities["/tree"] = {5, 5};
    env.files["/tree/filelist.lst"] = listing({"ZED          <DIR>         01-02-24  10:00a"});
  };
  EXPECT_THROW(walk.start_walk(), test_support::FakeEnv::Exit);
  EXPECT_TRUE(env.stdout_bytes.starts_with("root directory:\r\n\r\nPath not found in module"))
      << env.stdout_bytes;
}

TEST_F(WalkTest, ListingThatCantBeEmptiedEndsTheRunBeforeTheListingCommand) {
  // What opening a link or a read-only file for output reports.
  env_.files["/tree/filelist.lst"] = listing({"OLD          <DIR>         01-02-24  10:00a"});
  env_.open_errors["/tree/filelist.lst"] = platform::Error::kPathFileAccessError;
  EXPECT_THROW(walk_.start_walk(), test_support::FakeEnv::Exit);
  // Only "cd" ran: the listing is emptied after it and before the listing command.
  EXPECT_EQ(commands_, (std::vector<std::string>{"cd"}));
  EXPECT_TRUE(
      env_.stdout_bytes.starts_with("root directory:\r\n\r\nPath/File access error in module"))
      << env_.stdout_bytes;
}

TEST_F(WalkTest, OldListingIsNeverRead) {
  // The listing command fails to write; the old listing names a subdirectory.
  env_.files["/tree/filelist.lst"] = listing({"OLD          <DIR>         01-02-24  10:00a"});
  // Replaces the fixture's hook with one that records commands and writes nothing.
  env_.on_command = [this](std::string_view command) { commands_.emplace_back(command); };
  walk_.start_walk();
  // start_walk returns normally with the file already emptied; the error comes at the first read,
  // in skip_heading.
  EXPECT_EQ(env_.files["/tree/filelist.lst"], "");
  EXPECT_THROW(walk_.skip_heading(), test_support::FakeEnv::Exit);
  EXPECT_TRUE(
      env_.stdout_bytes.starts_with("root directory:\r\n\r\nInput past end of file in module"))
      << env_.stdout_bytes;
}

TEST_F(WalkTest, NoSubdirectoriesEndsAtOnce) {
  listing_ = listing({});
  EXPECT_TRUE(walk_all().empty());
}

struct FailCase {
  const char* what;
  std::optional<std::string> listing;  // nothing: the interpreter wrote no listing
  const char* message;
};

// WalkTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WalkFailureTest : public WalkTest, public testing::WithParamInterface<FailCase> {};

TEST_P(WalkFailureTest, EndsTheRun) {
  if (GetParam().listing) {
    listing_ = *GetParam().listing;
  } else {
    // With no hook nothing creates the file, and the walk does not create it either, hence "File
    // not found". An old listing would have been emptied and given "Input past end of file"
    // instead.
    env_.on_command = nullptr;
  }
  try {
    walk_all();
    // Reached only when the walk comes to a normal end, which is a failure for these cases.
    ADD_FAILURE() << "the walk did not end the run";
  } catch (const test_support::FakeEnv::Exit&) {
  }
  EXPECT_TRUE(env_.stdout_bytes.starts_with("root directory:\r\n\r\n" +
                                            std::string(GetParam().message) + " in module"))
      << env_.stdout_bytes;
}

// "short_listing" holds three lines, so the input runs out inside the heading; its own "File not
// found" is listing text, not the expected message. The lines "1" to "7" stand in for the heading,
// which makes the eighth the first that next_entry classifies. In the last case ABC is handed out
// before the foreign line ends the run.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkFailureTest,
    testing::Values(FailCase{"no_listing", std::nullopt, "File not found"},
                    FailCase{"short_listing", "\r\n\r\nFile not found\r\n",
                             "Input past end of file"},
                    FailCase{"line_without_blank", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\nNOBLANK\r\n",
                             "Illegal function call"},
                    FailCase{"empty_line_is_no_end", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n\r\n",
                             "Illegal function call"},
                    FailCase{"foreign_after_an_entry",
                             listing({"ABC          <DIR>         01-02-24  10:00a",
                                      ">..\\V.TXT    <DIR>         01-02-24  10:00a"}),
                             "Illegal function call"}),
    test_support::CaseName());

}  // namespace
}  // namespace common
