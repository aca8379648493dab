/*
 * Runs DIR against a scratch tree with fixed contents and times and compares its output line by
 * line. SetUp pins the time zone, dir() runs the command in a fresh session, and the expected text
 * is put together from a heading made by the layout code, entry lines written out in full and a
 * fixed summary. The order of entries is asked of the platform, since it depends on the host's
 * file system. The root test leaves the scratch tree and lists the host's own root.
 */
#include "interpreter/dir_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "interpreter/command_line.h"
#include "interpreter/listing_layout.h"
#include "interpreter/test_time.h"
#include "interpreter/test_tree.h"

namespace interpreter {
namespace {

// Splits text into lines, each of which must end with CR LF.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "unterminated line: " << text.substr(start);
    // Without this stop, npos + 2 would wrap round to 1 and the scan would start over near the
    // front, possibly without end.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A directory below the drive's root with known times, in the time zone UTC:
//   tree/        06-15-26 12:30p  (its parent 12-31-99 11:59p)
//     GAMES/     12-22-26  6:22a  (empty)
//     README.TXT 1,234 bytes, 12-22-26 10:14p
//     NOEXT      10 bytes, 01-01-00 12:00a
//     .hidden    never shown
class DirCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    saved_tz_ = tz ? tz : "";
    // Kept apart from the saved text, because a TZ set to an empty string must be put back as set,
    // not removed.
    had_tz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    // localtime_r need not look at TZ again by itself, so the change is made known here, and once
    // more when TearDown restores it.
    tzset();

    tree_.make_dir("tree");
    tree_.make_dir("tree/GAMES");
    tree_.make_file("tree/README.TXT", std::string(1234, 'r'));
    tree_.make_file("tree/NOEXT", "0123456789");
    tree_.make_file("tree/.hidden", "h");
    // The times are set after everything exists, because making a file or directory changes the
    // modification time of the directory that holds it. The empty path is the scratch tree's top,
    // whose time shows on the ".." line.
    tree_.set_mtime("tree/GAMES", utc(2026, 12, 22, 6, 22));
    tree_.set_mtime("tree/README.TXT", utc(2026, 12, 22, 22, 14));
    tree_.set_mtime("tree/NOEXT", utc(2000, 1, 1, 0, 0));
    tree_.set_mtime("tree", utc(2026, 6, 15, 12, 30));
    tree_.set_mtime("", utc(1999, 12, 31, 23, 59));
    cwd_ = tree_.dos_dir("tree");
  }
  void TearDown() override {
    if (had_tz_) {
      setenv("TZ", saved_tz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  // Each call has its own session and output, so the text checked comes from that one command.
  CommandOutput dir(std::string_view args) {
    CommandOutput output;
    Session session;
    session.cwd = cwd_;
    run_dir(args, &session, &output);
    return output;
  }

  // The heading lines the listing of `dir` must start with.
  std::vector<std::string> heading(const platform::DosDir& dir) {
    // Made with the same layout function as DIR's own heading, so a mistake inside that function
    // would not show up in these tests.
    platform::VolumeInfo volume;
    EXPECT_EQ(platform::volume_info(dir.host, &volume), platform::Error::kNone);
    return lines_of(listing_heading(volume, dir.dos));
  }

  // The names of `host_dir` in the platform's listing order, for the entries named in `wanted`.
  static std::vector<std::string> in_host_order(const std::string& host_dir,
                                                const std::vector<std::string>& wanted) {
    std::vector<platform::DosEntry> all;
    EXPECT_EQ(platform::list_directory(host_dir, &all), platform::Error::kNone);
    std::vector<std::string> names;
    // The platform's list is not relied on for the dots; they go first, as DIR puts them.
    for (const std::string& dots : {std::string("."), std::string("..")}) {
      if (std::find(wanted.begin(), wanted.end(), dots) != wanted.end()) names.push_back(dots);
    }
    for (const platform::DosEntry& entry : all) {
      // A wanted name that the directory lacks is dropped here without a failure; the fixed count
      // in the expected summary still gives it away.
      if (std::find(wanted.begin(), wanted.end(), entry.dos_name) != wanted.end()) {
        names.push_back(entry.dos_name);
      }
    }
    return names;
  }

  TestTree tree_;
  platform::DosDir cwd_;
  std::string saved_tz_;
  bool had_tz_ = false;
};

// Written out by hand, not built with entry_line, so these lines pin the columns and the clock:
// 22:14 is 10:14p, midnight is 12:00a, and 6:22 is padded to the width of a two-digit hour.
const std::map<std::string, std::string> kLines = {
    {".", ".            <DIR>         06-15-26  12:30p"},
    {"..", "..           <DIR>         12-31-99  11:59p"},
    {"GAMES", "GAMES        <DIR>         12-22-26   6:22a"},
    {"README.TXT", "README   TXT         1,234 12-22-26  10:14p"},
    {"NOEXT", "NOEXT                   10 01-01-00  12:00a"},
};

// The patterns differ in how they treat extensions: "*" finds everything, "*." only the dots,
// GAMES and NOEXT, hence 4 files and 10 bytes, and "readme" finds README.TXT. "GAMES\..\*." goes
// down and up again, and must give the same heading as the current directory.
TEST_F(DirCommandTest, ListsMatchingEntriesInHostOrder) {
  const struct {
    std::string args;
    std::vector<std::string> names;
    std::string summary;
  } cases[] = {
      {"", {".", "..", "GAMES", "README.TXT", "NOEXT"}, "        5 file(s)          1,244 bytes"},
      {"*.*",
       {".", "..", "GAMES", "README.TXT", "NOEXT"},
       "        5 file(s)          1,244 bytes"},
      {" *", {".", "..", "GAMES", "README.TXT", "NOEXT"}, "        5 file(s)          1,244 bytes"},
      {"*.", {".", "..", "GAMES", "NOEXT"}, "        4 file(s)             10 bytes"},
      {"*.txt", {"README.TXT"}, "        1 file(s)          1,234 bytes"},
      {"readme", {"README.TXT"}, "        1 file(s)          1,234 bytes"},
      {"GAMES\\..\\*.", {".", "..", "GAMES", "NOEXT"}, "        4 file(s)             10 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("dir " + c.args);
    const CommandOutput output = dir(c.args);
    EXPECT_EQ(output.err, "");
    std::vector<std::string> expected = heading(cwd_);
    for (const std::string& name : in_host_order(cwd_.host, c.names)) {
      expected.push_back(kLines.at(name));
    }
    expected.push_back(c.summary);
    std::vector<std::string> lines = lines_of(output.out);
    // The one line more is the free space, which is taken off before the rest is compared.
    ASSERT_EQ(lines.size(), expected.size() + 1);
    const std::string free_line = lines.back();
    lines.pop_back();
    EXPECT_EQ(lines, expected);
    // The free space changes under the test's feet; only its columns are fixed.
    ASSERT_GT(free_line.size(), 32u);
    EXPECT_EQ(free_line.substr(32), " bytes free");
    const std::string_view digits = trim_blanks(std::string_view(free_line).substr(0, 32));
    EXPECT_EQ(digits.find_first_not_of("0123456789,"), std::string_view::npos);
    // Column 31 must hold the last digit, which shows that the number is aligned to the right
    // against " bytes free".
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(free_line[31])));
  }
}

// A bare name, a lower-case path with a pattern, and a full DOS path with and without a pattern
// must all give one listing. Here ".." carries the time of tree, 06-15-26, where the listing of
// tree itself shows its parent's.
TEST_F(DirCommandTest, NamedDirectoryIsListed) {
  const platform::DosDir games = tree_.dos_dir("tree/GAMES");
  for (const std::string& args :
       {std::string("GAMES"), std::string("games\\*."), games.dos, games.dos + "\\*.*"}) {
    SCOPED_TRACE("dir " + args);
    std::vector<std::string> expected = heading(games);
    expected.push_back(".            <DIR>         12-22-26   6:22a");
    expected.push_back("..           <DIR>         06-15-26  12:30p");
    expected.push_back("        2 file(s)              0 bytes");
    std::vector<std::string> lines = lines_of(dir(args).out);
    ASSERT_EQ(lines.size(), expected.size() + 1);
    lines.pop_back();
    EXPECT_EQ(lines, expected);
  }
}

// "MISSING" names no directory, so it is taken as the pattern "MISSING.*" and ends the same way as
// "*.XYZ". Comparing all the lines also shows that no totals follow.
TEST_F(DirCommandTest, NoMatchGivesHeadingThenFileNotFound) {
  for (const std::string& args : {std::string("*.XYZ"), std::string("MISSING")}) {
    SCOPED_TRACE("dir " + args);
    const CommandOutput output = dir(args);
    std::vector<std::string> expected = heading(cwd_);
    expected.push_back("File not found");
    EXPECT_EQ(lines_of(output.out), expected);
    EXPECT_EQ(output.err, "");
  }
}

// With a backslash the missing part has to be a directory, so this is an error and not an empty
// listing, and not even the heading may appear.
TEST_F(DirCommandTest, MissingPathPartIsReportedOnStandardError) {
  const CommandOutput output = dir("MISSING\\*.");
  EXPECT_EQ(output.out, "");
  EXPECT_EQ(output.err, "Path not found\r\n");
}

TEST_F(DirCommandTest, BadArgumentsAreRefused) {
  EXPECT_EQ(dir("/W").err, "Invalid switch - /W\r\n");
  EXPECT_EQ(dir("*. *.TXT").err, "Too many parameters - *.TXT\r\n");
}

TEST_F(DirCommandTest, DriveRootHasNoDotEntries) {
  platform::DosDir root;
  // What the host's root holds is not known here, so only the heading and the absence of dot lines
  // are checked.
  ASSERT_EQ(platform::dos_dir_of_host("/", &root), platform::Error::kNone);
  CommandOutput output;
  Session session;
  session.cwd = root;
  run_dir("*.*", &session, &output);
  const std::vector<std::string> lines = lines_of(output.out);
  ASSERT_GT(lines.size(), 5u);
  EXPECT_EQ(lines[3], " Directory of C:\\");
  // Entries start after the five heading lines. The blank after the dots keeps a name that merely
  // begins with a dot from counting, and rfind from 0 looks at the start of the line alone.
  for (std::size_t i = 5; i < lines.size(); ++i) {
    EXPECT_NE(lines[i].rfind(". ", 0), 0u) << lines[i];
    EXPECT_NE(lines[i].rfind(".. ", 0), 0u) << lines[i];
  }
}

}  // namespace
}  // namespace interpreter
