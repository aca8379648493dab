#include "interpreter/commands/dir_command.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "interpreter/builtin/command_line.h"
#include "interpreter/commands/listing_layout.h"
#include "interpreter/interpreter.h"
#include "platform/view/name_table.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/recording_streams.h"
#include "tests/support/test_time.h"
#include "tests/support/test_tree.h"

namespace interpreter {
namespace {

namespace fs = std::filesystem;
using test_support::at;
using test_support::TestTree;
using test_support::utc;

// Splits text into lines, each of which must end with CR LF.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "unterminated line: " << text.substr(start);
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
//     PIPE       a FIFO, shown as a file of 0 bytes (never opened), 03-01-24  9:05a
class DirCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    saved_tz_ = tz ? tz : "";
    had_tz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();

    tree_.make_dir("tree");
    tree_.make_dir("tree/GAMES");
    tree_.make_file("tree/README.TXT", std::string(1234, 'r'));
    tree_.make_file("tree/NOEXT", "0123456789");
    tree_.make_fifo("tree/PIPE");
    tree_.set_mtime("tree/GAMES", utc(2026, 12, 22, 6, 22));
    tree_.set_mtime("tree/README.TXT", utc(2026, 12, 22, 22, 14));
    tree_.set_mtime("tree/NOEXT", utc(2000, 1, 1, 0, 0));
    tree_.set_mtime("tree/PIPE", utc(2024, 3, 1, 9, 5));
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

  CommandOutput dir(std::string_view args) {
    CommandOutput output;
    Session session{platform::DosView(cwd_)};
    run_dir(args, &session, &output);
    return output;
  }

  // The heading lines the listing of `dir` must start with; the serial number, which only the
  // host knows, is `serial`.
  static std::vector<std::string> heading(const platform::DosDir& dir, const std::string& serial) {
    return {"", " Volume in drive C has no label", " Volume Serial Number is " + serial,
            " Directory of " + dir.dos, ""};
  }

  // The serial number a listing shows: two groups of four hexadecimal digits, the same for
  // every directory of one volume.
  std::string serial_of(const std::vector<std::string>& lines) {
    static const std::regex kSerial(" Volume Serial Number is ([0-9A-F]{4}-[0-9A-F]{4})");
    std::smatch match;
    if (lines.size() < 3 || !std::regex_match(lines[2], match, kSerial)) {
      ADD_FAILURE() << "no serial number line";
      return "";
    }
    if (serial_.empty()) serial_ = match[1];
    EXPECT_EQ(match[1], serial_);
    return match[1];
  }

  // The names of `host_dir` in the host directory's own order, for the entries named in
  // `wanted`; their host names are their DOS names.
  static std::vector<std::string> in_host_order(const std::string& host_dir,
                                                const std::vector<std::string>& wanted) {
    std::vector<std::string> names;
    for (const std::string& dots : {std::string("."), std::string("..")}) {
      if (std::find(wanted.begin(), wanted.end(), dots) != wanted.end()) names.push_back(dots);
    }
    for (const auto& entry : fs::directory_iterator(host_dir)) {
      const std::string name = entry.path().filename().string();
      if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) names.push_back(name);
    }
    return names;
  }

  TestTree tree_;
  platform::DosDir cwd_;
  std::string serial_;
  std::string saved_tz_;
  bool had_tz_ = false;
};

const std::map<std::string, std::string> kLines = {
    {".", ".            <DIR>         06-15-26  12:30p"},
    {"..", "..           <DIR>         12-31-99  11:59p"},
    {"GAMES", "GAMES        <DIR>         12-22-26   6:22a"},
    {"README.TXT", "README   TXT         1,234 12-22-26  10:14p"},
    {"NOEXT", "NOEXT                   10 01-01-00  12:00a"},
    {"PIPE", "PIPE                     0 03-01-24   9:05a"},
};

TEST_F(DirCommandTest, ListsMatchingEntriesInHostOrder) {
  const struct {
    std::string args;
    std::vector<std::string> names;
    std::string summary;
  } cases[] = {
      {"",
       {".", "..", "GAMES", "README.TXT", "NOEXT", "PIPE"},
       "        6 file(s)          1,244 bytes"},
      {"*.*",
       {".", "..", "GAMES", "README.TXT", "NOEXT", "PIPE"},
       "        6 file(s)          1,244 bytes"},
      {" *",
       {".", "..", "GAMES", "README.TXT", "NOEXT", "PIPE"},
       "        6 file(s)          1,244 bytes"},
      {"*.", {".", "..", "GAMES", "NOEXT", "PIPE"}, "        5 file(s)             10 bytes"},
      {"*.txt", {"README.TXT"}, "        1 file(s)          1,234 bytes"},
      {"readme", {"README.TXT"}, "        1 file(s)          1,234 bytes"},
      {"pipe", {"PIPE"}, "        1 file(s)              0 bytes"},
      {"GAMES\\..\\*.",
       {".", "..", "GAMES", "NOEXT", "PIPE"},
       "        5 file(s)             10 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("dir " + c.args);
    const CommandOutput output = dir(c.args);
    EXPECT_EQ(output.err, "");
    std::vector<std::string> lines = lines_of(output.out);
    std::vector<std::string> expected = heading(cwd_, serial_of(lines));
    for (const std::string& name : in_host_order(cwd_.host, c.names)) {
      expected.push_back(kLines.at(name));
    }
    expected.push_back(c.summary);
    ASSERT_EQ(lines.size(), expected.size() + 1);
    const std::string free_line = lines.back();
    lines.pop_back();
    EXPECT_EQ(lines, expected);
    // The free space changes under the test's feet; only its columns are fixed.
    ASSERT_GT(free_line.size(), 32u);
    EXPECT_EQ(free_line.substr(32), " bytes free");
    const std::string_view digits = trim_blanks(std::string_view(free_line).substr(0, 32));
    EXPECT_EQ(digits.find_first_not_of("0123456789,"), std::string_view::npos);
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(free_line[31])));
  }
}

TEST_F(DirCommandTest, NamedDirectoryIsListed) {
  const platform::DosDir games = tree_.dos_dir("tree/GAMES");
  for (const std::string& args :
       {std::string("GAMES"), std::string("games\\*."), games.dos, games.dos + "\\*.*"}) {
    SCOPED_TRACE("dir " + args);
    std::vector<std::string> lines = lines_of(dir(args).out);
    std::vector<std::string> expected = heading(games, serial_of(lines));
    expected.push_back(".            <DIR>         12-22-26   6:22a");
    expected.push_back("..           <DIR>         06-15-26  12:30p");
    expected.push_back("        2 file(s)              0 bytes");
    ASSERT_EQ(lines.size(), expected.size() + 1);
    lines.pop_back();
    EXPECT_EQ(lines, expected);
  }
}

TEST_F(DirCommandTest, NoMatchGivesHeadingThenFileNotFound) {
  for (const std::string& args : {std::string("*.XYZ"), std::string("MISSING")}) {
    SCOPED_TRACE("dir " + args);
    const CommandOutput output = dir(args);
    const std::vector<std::string> lines = lines_of(output.out);
    std::vector<std::string> expected = heading(cwd_, serial_of(lines));
    expected.push_back("File not found");
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(output.err, "");
  }
}

TEST_F(DirCommandTest, MissingPathPartIsReportedOnStandardError) {
  const CommandOutput output = dir("MISSING\\*.");
  EXPECT_EQ(output.out, "");
  EXPECT_EQ(output.err, "Path not found\r\n");
}

TEST_F(DirCommandTest, BadArgumentsAreRefused) {
  EXPECT_EQ(dir("/Z").err, "Invalid switch - /Z\r\n");
  EXPECT_EQ(dir("*. *.TXT").err, "Too many parameters - *.TXT\r\n");
}

using test_support::FileSizeLimit;

// A run's name table that can't grow in the middle of a listing leaves no part of it: the
// lines already written for the entries recorded go, and only the reason is shown, whether
// the listing is written as the directory is read or gathered to be sorted.
TEST_F(DirCommandTest, ANameTableThatCannotGrowLeavesNoPartOfTheListing) {
  tree_.make_dir("tree/MANY");
  for (int i = 0; i < 1000; ++i) {
    tree_.make_file("tree/MANY/" + std::to_string(i) + std::string(100, 'n'), "");
  }
  for (const char* args : {"MANY", "MANY /B", "MANY /W", "MANY /O:N"}) {
    SCOPED_TRACE(std::string("dir ") + args);
    const std::unique_ptr<platform::NameTable> names = platform::NameTable::create();
    ASSERT_NE(names, nullptr);
    Session session{platform::DosView(cwd_)};
    session.view.use_name_table(names.get());
    CommandOutput output;
    {
      const FileSizeLimit limit(64 * 1024);
      run_dir(args, &session, &output);
    }
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err,
              std::string(platform::error_message(platform::Error::kDiskFull)) + "\r\n");
  }
}

TEST_F(DirCommandTest, DriveRootHasNoDotEntries) {
  cwd_ = platform::root_dir();
  const CommandOutput output = dir("*.*");
  const std::vector<std::string> lines = lines_of(output.out);
  ASSERT_GT(lines.size(), 5u);
  EXPECT_EQ(lines[3], " Directory of C:\\");
  for (std::size_t i = 5; i < lines.size(); ++i) {
    EXPECT_NE(lines[i].rfind(". ", 0), 0u) << lines[i];
    EXPECT_NE(lines[i].rfind(".. ", 0), 0u) << lines[i];
  }
}

// A tree for the switches, with sizes and dates that order the entries differently:
//   tree/ A.DOC 100 bytes 2021, B.TXT 300 bytes 2019, C.TXT 200 bytes 2020, RO.TXT 1 byte
//         read-only 2022, SUB/ 2018
//     SUB/ D.TXT 5 bytes, DEEP/ (E.TXT 7 bytes)
class DirSwitchesListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.make_dir("tree");
    tree_.make_file("tree/A.DOC", std::string(100, 'a'));
    tree_.make_file("tree/B.TXT", std::string(300, 'b'));
    tree_.make_file("tree/C.TXT", std::string(200, 'c'));
    tree_.make_file("tree/RO.TXT", "r");
    tree_.make_read_only("tree/RO.TXT");
    tree_.make_dir("tree/SUB");
    tree_.make_file("tree/SUB/D.TXT", "ddddd");
    tree_.make_dir("tree/SUB/DEEP");
    tree_.make_file("tree/SUB/DEEP/E.TXT", "eeeeeee");
    tree_.set_mtime("tree/A.DOC", utc(2021, 1, 1, 0, 0));
    tree_.set_mtime("tree/B.TXT", utc(2019, 1, 1, 0, 0));
    tree_.set_mtime("tree/C.TXT", utc(2020, 1, 1, 0, 0));
    tree_.set_mtime("tree/RO.TXT", utc(2022, 1, 1, 0, 0));
    tree_.set_mtime("tree/SUB", utc(2018, 1, 1, 0, 0));
  }

  // Runs `line` in tree/ with `surroundings` and DIRCMD set to `dircmd` (when given).
  RecordingStreams run(const std::string& line, std::optional<std::string> dircmd = {},
                       Surroundings surroundings = {}, Input* input = nullptr) {
    RecordingStreams streams;
    const std::string dircmd_entry = "DIRCMD=" + dircmd.value_or("");
    std::vector<std::string_view> env;
    if (dircmd) env.push_back(dircmd_entry);
    Interpreter interp(tree_.dos_dir("tree"), &streams, input, surroundings, Variables(env));
    interp.run(line);
    return streams;
  }

  std::string dos(std::string_view rel) { return tree_.dos_dir(rel).dos; }

  TestTree tree_;
};

TEST_F(DirSwitchesListingTest, BareListingsInEachOrderAndFilter) {
  const std::string top = dos("tree") + "\\";
  const std::string sub = dos("tree/SUB") + "\\";
  const std::string deep = dos("tree/SUB/DEEP") + "\\";
  const struct {
    std::string line;
    std::vector<std::string> names;
  } cases[] = {
      {"dir /b /on", {"A.DOC", "B.TXT", "C.TXT", "RO.TXT", "SUB"}},
      {"DIR/B/O:-N", {"SUB", "RO.TXT", "C.TXT", "B.TXT", "A.DOC"}},
      {"dir /b /os", {"SUB", "RO.TXT", "A.DOC", "C.TXT", "B.TXT"}},
      {"dir /b /o-s", {"B.TXT", "C.TXT", "A.DOC", "RO.TXT", "SUB"}},
      {"dir /b /od", {"SUB", "B.TXT", "C.TXT", "A.DOC", "RO.TXT"}},
      {"dir /b /o", {"SUB", "A.DOC", "B.TXT", "C.TXT", "RO.TXT"}},
      {"dir /b /oen", {"SUB", "A.DOC", "B.TXT", "C.TXT", "RO.TXT"}},
      {"dir /b /o-e", {"RO.TXT", "C.TXT", "B.TXT", "A.DOC", "SUB"}},
      {"dir /b /on /l", {"a.doc", "b.txt", "c.txt", "ro.txt", "sub"}},
      {"dir *.txt /b /on", {"B.TXT", "C.TXT", "RO.TXT"}},
      {"dir sub\\*.txt /b", {"D.TXT"}},
      {"dir /b /a:d", {"SUB"}},
      {"dir /b /a:r", {"RO.TXT"}},
      {"dir /b /a:-d-r /on", {"A.DOC", "B.TXT", "C.TXT"}},
      {"dir /b /a:a-r /on", {"A.DOC", "B.TXT", "C.TXT"}},
      {"dir /b /as", {"File not found"}},
      {"dir /b /a /on", {"A.DOC", "B.TXT", "C.TXT", "RO.TXT", "SUB"}},
      {"dir /s /b /on",
       {top + "A.DOC", top + "B.TXT", top + "C.TXT", top + "RO.TXT", top + "SUB", sub + "D.TXT",
        sub + "DEEP", deep + "E.TXT"}},
      {"dir /s /b *.txt /o-n",
       {top + "RO.TXT", top + "C.TXT", top + "B.TXT", sub + "D.TXT", deep + "E.TXT"}},
      {"dir /b *.xyz", {"File not found"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const RecordingStreams streams = run(c.line);
    EXPECT_EQ(streams.err, "");
    EXPECT_EQ(lines_of(streams.out), c.names);
  }
  // Without /O the names come in the host's order.
  std::vector<std::string> unordered = lines_of(run("dir /b").out);
  std::sort(unordered.begin(), unordered.end());
  EXPECT_EQ(unordered, (std::vector<std::string>{"A.DOC", "B.TXT", "C.TXT", "RO.TXT", "SUB"}));
}

TEST_F(DirSwitchesListingTest, WideListingFiveNamesALineDirectoriesInBrackets) {
  const std::vector<std::string> lines = lines_of(run("dir /w /on").out);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[3], " Directory of " + dos("tree"));
  EXPECT_EQ(lines[5], "[.]             [..]            A.DOC           B.TXT           C.TXT");
  EXPECT_EQ(lines[6], "RO.TXT          [SUB]");
  EXPECT_EQ(lines[7], "        7 file(s)            601 bytes");
  EXPECT_EQ(lines[8].substr(32), " bytes free");
}

TEST_F(DirSwitchesListingTest, SubdirectoriesEachWithABlockThenTheTotals) {
  const std::vector<std::string> lines = lines_of(run("dir *.txt /s /on").out);
  const std::vector<std::string> expected = {
      "",
      lines.at(1),
      lines.at(2),
      " Directory of " + dos("tree"),
      "",
      lines.at(5).substr(0, 26),
      lines.at(6).substr(0, 26),
      lines.at(7).substr(0, 26),
      "        3 file(s)            501 bytes",
      "",
      " Directory of " + dos("tree/SUB"),
      "",
      lines.at(12).substr(0, 26),
      "        1 file(s)              5 bytes",
      "",
      " Directory of " + dos("tree/SUB/DEEP"),
      "",
      lines.at(17).substr(0, 26),
      "        1 file(s)              7 bytes",
      "",
      "Total files listed:",
      "        5 file(s)            513 bytes",
      lines.at(22),
  };
  ASSERT_EQ(lines.size(), expected.size());
  std::vector<std::string> got = lines;
  for (std::size_t i : {5, 6, 7, 12, 17}) got[i] = got[i].substr(0, 26);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(lines[5].substr(0, 26), "B        TXT           300");
  EXPECT_EQ(lines[7].substr(0, 26), "RO       TXT             1");
  EXPECT_EQ(lines[12].substr(0, 26), "D        TXT             5");
  EXPECT_EQ(lines[17].substr(0, 26), "E        TXT             7");
  EXPECT_EQ(lines[22].substr(32), " bytes free");
}

// DIRCMD presets the switches a user types DIR with; the interpreter a utility starts never
// reads it, so the listings the utilities read stay the long listing.
TEST_F(DirSwitchesListingTest, DircmdPresetsSwitchesUnlessAUtilityStartedTheInterpreter) {
  // The free space changes under the test's feet: the line that shows it is left out.
  const auto without_free_line = [](const std::string& text) {
    std::vector<std::string> lines = lines_of(text);
    if (!lines.empty()) lines.pop_back();
    return lines;
  };
  const std::vector<std::string> plain = without_free_line(run("dir *.").out);
  ASSERT_EQ(plain.size(), 9u);  // heading, ".", "..", SUB, the count
  EXPECT_EQ(lines_of(run("dir *.", "/b /l").out), std::vector<std::string>{"sub"});
  EXPECT_EQ(without_free_line(run("dir *. /-b /-L", "/b /l").out), plain);
  EXPECT_EQ(without_free_line(run("dir *.", "/b /l", {.started_by_program = true}).out), plain);
  EXPECT_EQ(run("dir", "/q").err, "Invalid switch - /q\r\n");
}

// Records what had been written when each key was asked for.
class WatchingInput : public Input {
 public:
  WatchingInput(const RecordingStreams* streams, int keys) : streams_(streams), keys_(keys) {}
  bool read_line(std::string*) override { return false; }
  bool read_key() override {
    seen.push_back(streams_->out);
    return keys_-- > 0;
  }
  std::vector<std::string> seen;

 private:
  const RecordingStreams* streams_;
  int keys_;
};

TEST_F(DirSwitchesListingTest, PauseWaitsAfterEachScreenfulOnlyOnTheScreen) {
  const Surroundings screen{.stdout_is_console = true};
  RecordingStreams streams;
  streams.screen = {5, 80};
  WatchingInput input(&streams, 10);
  Interpreter interp(tree_.dos_dir("tree"), &streams, &input, screen);
  interp.run("dir /p /b /on");
  // Four lines a page, the pause line after each page but the last, each seen before the key,
  // then the directory the listing goes on in.
  const std::string first = "A.DOC\r\nB.TXT\r\nC.TXT\r\nRO.TXT\r\nPress any key to continue . . .";
  const std::string top = tree_.dos_dir("tree").dos;
  EXPECT_EQ(streams.out, first + "\r\n(continuing " + top + ")\r\nSUB\r\n");
  EXPECT_EQ(input.seen, std::vector<std::string>{first});

  // With /S each pause names the directory whose lines follow it; that line starts a page.
  RecordingStreams deep;
  deep.screen = {4, 80};
  Interpreter deep_interp(tree_.dos_dir("tree"), &deep, &input, screen);
  deep_interp.run("dir /p /b /s /on");
  const std::string pause = "Press any key to continue . . .\r\n(continuing ";
  EXPECT_EQ(deep.out, top + "\\A.DOC\r\n" + top + "\\B.TXT\r\n" + top + "\\C.TXT\r\n" + pause +
                          top + ")\r\n" + top + "\\RO.TXT\r\n" + top + "\\SUB\r\n" + pause + top +
                          "\\SUB)\r\n" + top + "\\SUB\\D.TXT\r\n" + top + "\\SUB\\DEEP\r\n" +
                          pause + top + "\\SUB\\DEEP)\r\n" + top + "\\SUB\\DEEP\\E.TXT\r\n");

  // The end of the input ends the pauses, not the listing.
  RecordingStreams ended;
  ended.screen = {5, 80};
  Interpreter no_keys(tree_.dos_dir("tree"), &ended, nullptr, screen);
  no_keys.run("dir /p /b /on");
  EXPECT_EQ(ended.out, first + "\r\n(continuing " + top + ")\r\nSUB\r\n");

  // Redirected, or not a terminal: no pause.
  RecordingStreams away;
  away.screen = {5, 80};
  Interpreter not_on_screen(tree_.dos_dir("tree"), &away, &input);
  not_on_screen.run("dir /p /b /on");
  EXPECT_EQ(away.out, "A.DOC\r\nB.TXT\r\nC.TXT\r\nRO.TXT\r\nSUB\r\n");
  RecordingStreams quiet;
  quiet.screen = {5, 80};
  Interpreter redirected(tree_.dos_dir("tree"), &quiet, &input, screen);
  redirected.run("dir /p /b /on > list.txt");
  EXPECT_EQ(tree_.read("tree/list.txt"),
            "A.DOC\r\nB.TXT\r\nC.TXT\r\nLIST.TXT\r\nRO.TXT\r\nSUB\r\n");
  EXPECT_EQ(input.seen.size(), 4u);
}

}  // namespace
}  // namespace interpreter
