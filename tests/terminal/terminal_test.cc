// The utilities in a terminal: what a user sees of one run, read from a terminal emulator.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "tests/support/built_program.h"
#include "tests/support/temp_dir.h"
#include "tests/terminal/pty_screen.h"
#include "tests/terminal/sizes.h"

namespace terminal_test {
namespace {

namespace fs = std::filesystem;

void make_file(const fs::path& path, const std::string& text = "x\r\n") {
  test_support::write_file(path, text);
}

// Starts `program` of the build in `root` with the interpreter of the build.
void start(PtyScreen& pty, const std::string& program, const fs::path& root) {
  pty.start(test_support::built_program(program), {}, root.string(),
            {"COMSPEC=" + test_support::built_program("command.com")});
}

// The entry names of the top listing that the run left in the root, in the listing's order.
std::vector<std::string> listed_names(const fs::path& root) {
  std::ifstream in(root / "filelist.lst", std::ios::binary);
  std::vector<std::string> names;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    if (++number <= 7) continue;  // the heading, "." and ".."
    if (line.empty() || line[0] == ' ') break;
    names.push_back(line.substr(0, line.find(' ')));
  }
  return names;
}

// Every line the user can see or scroll back to, oldest first: the scrollback, then the
// screen's rows above the last one; trailing blanks and blank rows at the bottom dropped.
std::vector<std::string> seen(const PtyScreen& pty) {
  std::vector<std::string> lines = pty.scrollback();
  for (int r = 1; r < pty.rows(); ++r) lines.push_back(trim_right(pty.row(r)));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Runs `program` to its end in `pty`, watching that nothing ever stands on the last row.
void run_to_end(PtyScreen& pty, const std::string& program, const fs::path& root) {
  start(pty, program, root);
  bool last_row_used = false;
  ASSERT_TRUE(pty.wait_until([&] {
    last_row_used = last_row_used || !trim_right(pty.row(pty.rows())).empty();
    return pty.ended();
  })) << pty.dump();
  EXPECT_FALSE(last_row_used) << pty.dump();
  std::optional<int> status = pty.wait_exit();
  ASSERT_TRUE(status && WIFEXITED(*status)) << pty.dump();
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// The opening lines, "root directory:" and the interpreter's "cd" line; the rest is returned.
std::vector<std::string> after_opening(std::vector<std::string> lines) {
  EXPECT_GE(lines.size(), 2u);
  if (lines.size() < 2) return {};
  EXPECT_EQ(lines[0], "root directory:");
  EXPECT_TRUE(lines[1].starts_with("C:\\")) << lines[1];
  lines.erase(lines.begin(), lines.begin() + 2);
  return lines;
}

// The start of the row below the last line on the screen: where the shell's prompt comes.
Cell below_last_line(const PtyScreen& pty) {
  int last = pty.rows() - 1;
  while (last > 0 && trim_right(pty.row(last)).empty()) --last;
  return {last + 1, 1};
}

void expect_user_modes(const PtyScreen& pty) {
  termios left = pty.modes();
  EXPECT_NE(left.c_lflag & ECHO, 0u) << "echo left off";
  EXPECT_NE(left.c_lflag & ICANON, 0u) << "line editing left off";
}

class RunTest : public testing::TestWithParam<Size> {
 protected:
  PtyScreen pty_{GetParam().rows, GetParam().cols};
  test_support::TempDir root_{"tree"};
};

// A tree of A (empty) and B (one file) for one sweep.
void make_one_sweep_tree(const fs::path& root) {
  fs::create_directory(root / "A");
  fs::create_directory(root / "B");
  make_file(root / "B" / "FILE.TXT");
}

// The road of kestovan's sweep through that tree, after the opening lines.
std::vector<std::string> road_of_one_sweep(const fs::path& root) {
  // "del kestovan.log" finds none.
  std::vector<std::string> expected{"File not found"};
  for (const std::string& name : listed_names(root)) {
    expected.push_back("checking dir: " + name);
    if (name == "A") expected.push_back("A  is an empty dir...deleting");
  }
  expected.push_back(" 1  empty directories found");
  EXPECT_EQ(expected.size(), 5u);
  return expected;
}

struct InputCase {
  const char* name;
  const char* input;  // standard input's file; "" for the terminal
};

void PrintTo(const InputCase& input_case, std::ostream* out) {
  *out << input_case.name;
}

class RoadTest : public testing::TestWithParam<std::tuple<Size, InputCase>> {
 protected:
  PtyScreen pty_{std::get<0>(GetParam()).rows, std::get<0>(GetParam()).cols};
  test_support::TempDir root_{"tree"};
};

// With input from a file the program still asks the terminal where each command left the
// cursor, so the screen is the same.
TEST_P(RoadTest, RoadOfOneSweep) {
  std::string input = std::get<1>(GetParam()).input;
  if (!input.empty()) pty_.input_from(input);
  make_one_sweep_tree(root_.path());
  run_to_end(pty_, "kestovan", root_.path());

  std::vector<std::string> lines = seen(pty_);
  EXPECT_EQ(after_opening(lines), road_of_one_sweep(root_.path())) << pty_.dump();
  // Nothing scrolled: the shell's prompt comes right below the last line.
  EXPECT_TRUE(pty_.scrollback().empty());
  EXPECT_EQ(pty_.cursor(), (Cell{static_cast<int>(lines.size()) + 1, 1}));
  expect_user_modes(pty_);
}

INSTANTIATE_TEST_SUITE_P(Utilities, RoadTest,
                         testing::Combine(testing::ValuesIn(kSizes),
                                          testing::Values(InputCase{"FromTheTerminal", ""},
                                                          InputCase{"FromAFile", "/dev/null"})),
                         [](const auto& case_info) {
                           return std::string(std::get<1>(case_info.param).name) + "_" +
                                  size_name(std::get<0>(case_info.param));
                         });

// Without an answer the program cannot know where the interpreter stopped; it may leave blank
// rows, but it prints over none of the interpreter's lines.
TEST_P(RunTest, NothingIsOverwrittenWhenTheTerminalDoesNotAnswer) {
  pty_.answer_cursor_requests(false);
  make_one_sweep_tree(root_.path());
  run_to_end(pty_, "kestovan", root_.path());

  std::vector<std::string> lines = seen(pty_);
  std::erase(lines, "");
  EXPECT_EQ(after_opening(lines), road_of_one_sweep(root_.path())) << pty_.dump();
  EXPECT_EQ(pty_.cursor(), below_last_line(pty_));
  expect_user_modes(pty_);
}

TEST_P(RunTest, ScrolledLinesStayInTheScrollbackInOrder) {
  const int count = GetParam().rows + 2;
  for (int i = 0; i < count; ++i) fs::create_directory(root_.path() / ("D" + std::to_string(i)));
  run_to_end(pty_, "kestovan", root_.path());

  std::vector<std::string> lines = seen(pty_);
  std::vector<std::string> expected{"File not found"};
  for (const std::string& name : listed_names(root_.path())) {
    expected.push_back("checking dir: " + name);
    expected.push_back(name + "  is an empty dir...deleting");
  }
  expected.push_back(" " + std::to_string(count) + "  empty directories found");
  EXPECT_EQ(after_opening(lines), expected) << pty_.dump();
  EXPECT_FALSE(pty_.scrollback().empty());
  // The emulator keeps what leaves a scroll region at row 1 too; many terminals do not.
  EXPECT_FALSE(std::regex_search(pty_.transcript(), std::regex("\x1b\\[[0-9;]*r")));
  EXPECT_EQ(pty_.cursor(), below_last_line(pty_));
  expect_user_modes(pty_);
}

// A read-only old copy makes the interpreter say more than one line per command, so its output
// reaches the last row again and again once the screen is full.
TEST_P(RunTest, PrintingGoesOnBelowWhatTheInterpreterLeftOnTheLastRow) {
  make_file(root_.path() / "SITE.NFO", "info\r\n");
  for (int i = 0; i < 8; ++i) {
    fs::path dir = root_.path() / ("D" + std::to_string(i));
    fs::create_directory(dir);
    if (i % 2 == 0) continue;
    make_file(dir / "SITE.NFO", "old\r\n");
    fs::permissions(dir / "SITE.NFO", fs::perms::owner_read | fs::perms::group_read);
  }
  run_to_end(pty_, "mireldon", root_.path());

  std::vector<std::string> lines = seen(pty_);
  std::vector<std::string> expected;
  for (const std::string& name : listed_names(root_.path())) {
    expected.push_back("copying nfo to dir: " + name);
    bool read_only = (name.back() - '0') % 2 == 1;
    if (read_only) {
      expected.insert(expected.end(),
                      {"Access denied", "Access denied", "        0 file(s) copied"});
    } else {
      expected.insert(expected.end(), {"File not found", "        1 file(s) copied"});
    }
  }
  expected.insert(expected.end(), {"", "", "site.nfo copying completed"});
  EXPECT_EQ(after_opening(lines), expected) << pty_.dump();
  EXPECT_EQ(pty_.cursor(), below_last_line(pty_));
}

TEST_P(RunTest, FatalErrorWaitsForAKeyTypedAfterItsPause) {
  fs::create_directory(root_.path() / "A");
  make_file(root_.path() / "KESTOVAN.LOG", "");
  fs::permissions(root_.path() / "KESTOVAN.LOG", fs::perms::owner_read | fs::perms::group_read);
  start(pty_, "kestovan", root_.path());
  ASSERT_TRUE(pty_.wait_for_text("Hit any key to return to system")) << pty_.dump();
  // A key typed during the pause is dropped: the program still waits afterwards.
  ASSERT_TRUE(pty_.wait_pausing());
  pty_.send("x");
  ASSERT_TRUE(pty_.wait_blocked_reading()) << pty_.dump();
  std::string before_key = pty_.dump();
  pty_.send("y");
  std::optional<int> status = pty_.wait_exit();
  ASSERT_TRUE(status && WIFEXITED(*status)) << pty_.dump();
  EXPECT_EQ(WEXITSTATUS(*status), 0);

  std::vector<std::string> lines = after_opening(seen(pty_));
  ASSERT_GE(lines.size(), 5u) << pty_.dump();
  // "del kestovan.log" is refused, and so is the log's opening.
  EXPECT_EQ(lines[0], "Access denied");
  EXPECT_EQ(lines[1], "");
  // The report is one line; on a narrow screen it continues on the next row.
  std::string report = lines[2];
  std::size_t next = 3;
  if (static_cast<int>(report.size()) == pty_.cols()) report += lines[next++];
  EXPECT_TRUE(std::regex_match(
      report,
      std::regex("Path/File access error in module KESTOVAN at address [0-9A-F]{4}:[0-9A-F]{4}")))
      << report;
  EXPECT_EQ(std::vector<std::string>(lines.begin() + next, lines.end()),
            (std::vector<std::string>{"", "Hit any key to return to system"}));
  // Neither key was echoed; the cursor is at the start of the row below.
  EXPECT_EQ(pty_.dump(), before_key);
  EXPECT_EQ(pty_.cursor(), below_last_line(pty_));
  expect_user_modes(pty_);
}

INSTANTIATE_TEST_SUITE_P(Utilities, RunTest, testing::ValuesIn(kSizes), size_test_name);

// An interpreter step that, at the second probe listing, says so and waits for a line, as a
// long command would run on; $PROBES counts the listings.
constexpr char kWaitAtSecondProbe[] =
    "if [ \"$2\" = 'dir > dirtemp.tmp' ]; then\n"
    "  echo >> \"$PROBES\"\n"
    "  if [ \"$(wc -l < \"$PROBES\")\" -eq 2 ]; then echo 'waiting for Ctrl-C'; read line; fi\n"
    "fi\n";

// Ctrl-C typed while a command runs ends the whole run by SIGINT, with the terminal given back
// as the user had it and the shell's prompt coming below the output.
TEST(InterruptTest, CtrlCDuringACommandEndsTheRunAndGivesTheTerminalBack) {
  PtyScreen pty(25, 80);
  test_support::TempDir root{"tree"};
  test_support::TempDir bin{"bin"};
  for (const char* name : {"A", "B", "C"}) fs::create_directory(root.path() / name);
  const std::string wrapper = bin.host("wrapper.sh");
  make_file(wrapper, "#!/bin/sh\nPROBES='" + bin.host("probes") + "'\n" + kWaitAtSecondProbe +
                         "exec '" + test_support::built_program("command.com") + "' \"$@\"\n");
  fs::permissions(wrapper, fs::perms::owner_all);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root.path())) {
    names.push_back(entry.path().filename().string());
  }

  pty.start(test_support::built_program("kestovan"), {}, root.path().string(),
            {"COMSPEC=" + wrapper});
  ASSERT_TRUE(pty.wait_for_text("waiting for Ctrl-C")) << pty.dump();
  pty.send("\x03");
  std::optional<int> status = pty.wait_exit();
  ASSERT_TRUE(status) << pty.dump();
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << *status;

  std::vector<std::string> lines = after_opening(seen(pty));
  ASSERT_GE(lines.size(), 5u) << pty.dump();
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
            (std::vector<std::string>{"File not found", "checking dir: " + names[0],
                                      names[0] + "  is an empty dir...deleting",
                                      "checking dir: " + names[1], "waiting for Ctrl-C"}))
      << pty.dump();
  EXPECT_EQ(pty.cursor(), below_last_line(pty));
  expect_user_modes(pty);
  EXPECT_EQ(test_support::read_file(root.path() / "kestovan.log"),
            names[0] + "  is an empty dir...deleting\r\n");
  EXPECT_TRUE(fs::is_directory(root.path() / names[1]));
}

// At 23 columns "checking dir: ABCDEFGH " fills a row exactly and the removal line is longer.
TEST(RowWidthTest, ExactlyFullRowTakesOneRowAndLongerTextWraps) {
  PtyScreen pty(12, 23);
  test_support::TempDir root{"tree"};
  fs::create_directory(root.path() / "ABCDEFGH");
  run_to_end(pty, "kestovan", root.path());

  std::vector<std::string> lines = seen(pty);
  ASSERT_GE(lines.size(), 6u) << pty.dump();
  std::vector<std::string> last(lines.end() - 6, lines.end());
  EXPECT_EQ(last, (std::vector<std::string>{"checking dir: ABCDEFGH", "ABCDEFGH  is an empty d",
                                            "ir...deleting", " 1", " empty directories foun", "d"}))
      << pty.dump();
  int full_row = static_cast<int>(lines.size()) - 5;
  EXPECT_EQ(pty.row(full_row), "checking dir: ABCDEFGH ");
}

}  // namespace
}  // namespace terminal_test
