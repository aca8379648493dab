// The utilities in a terminal: what a user sees of one run, read from a terminal emulator.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "common/walk.h"
#include "platform/dos/listing_format.h"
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

// The names of the subdirectories the walk takes from the top listing that the run left in the
// root, in the listing's order, read as the walk reads them.
std::vector<std::string> listed_names(const fs::path& root) {
  const std::string listing = test_support::read_file(root / "filelist.lst");
  std::vector<std::string> names;
  int number = 0;
  for (std::size_t start = 0, end; (end = listing.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    if (++number <= platform::kLinesBeforeOwnEntries) continue;
    const common::ListingLine line =
        common::classify_listing_line(listing.substr(start, end - start));
    if (line.kind == common::ListingLine::Kind::kEnd) break;
    // The walk's name ends with the blank after it.
    if (line.kind == common::ListingLine::Kind::kDirectory)
      names.push_back(line.name.substr(0, line.name.size() - 1));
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

// Runs `program` to its end in `pty`, watching that nothing ever stands on the last row, and
// that it ends with `status`.
void run_to_end(PtyScreen& pty, const std::string& program, const fs::path& root,
                int status_at_end = 0) {
  start(pty, program, root);
  bool last_row_used = false;
  ASSERT_TRUE(pty.wait_until([&] {
    last_row_used = last_row_used || !trim_right(pty.row(pty.rows())).empty();
    return pty.ended();
  })) << pty.dump();
  EXPECT_FALSE(last_row_used) << pty.dump();
  std::optional<int> status = pty.wait_exit();
  ASSERT_TRUE(status && WIFEXITED(*status)) << pty.dump();
  EXPECT_EQ(WEXITSTATUS(*status), status_at_end);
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

// A read-only old copy makes the interpreter say more than one line per command, and the
// subdirectory is kept with a line of its own, so the output reaches the last row again and
// again once the screen is full.
TEST_P(RunTest, PrintingGoesOnBelowWhatTheInterpreterLeftOnTheLastRow) {
  make_file(root_.path() / "SITE.NFO", "info\r\n");
  for (int i = 0; i < 8; ++i) {
    fs::path dir = root_.path() / ("D" + std::to_string(i));
    fs::create_directory(dir);
    if (i % 2 == 0) continue;
    make_file(dir / "SITE.NFO", "old\r\n");
    fs::permissions(dir / "SITE.NFO", fs::perms::owner_read | fs::perms::group_read);
  }
  run_to_end(pty_, "mireldon", root_.path(), 1);

  std::vector<std::string> lines = seen(pty_);
  std::vector<std::string> expected;
  for (const std::string& name : listed_names(root_.path())) {
    expected.push_back("copying nfo to dir: " + name);
    bool read_only = (name.back() - '0') % 2 == 1;
    if (read_only) {
      expected.insert(expected.end(), {"Access denied", "Access denied", "        0 file(s) copied",
                                       name + "  kept: copy refused"});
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
  EXPECT_EQ(WEXITSTATUS(*status), 1);

  std::vector<std::string> lines = after_opening(seen(pty_));
  ASSERT_GE(lines.size(), 5u) << pty_.dump();
  // "del kestovan.log" is refused, and so is the log's opening.
  EXPECT_EQ(lines[0], "Access denied");
  EXPECT_EQ(lines[1], "");
  // The host's line, then the report, each one line; on a narrow screen a line continues on
  // the next row.
  std::size_t next = 2;
  std::string host_line = lines[next++];
  while (static_cast<int>(lines[next - 1].size()) == pty_.cols()) host_line += lines[next++];
  EXPECT_TRUE(host_line.starts_with("kestovan: cannot write ")) << host_line;
  std::string report = lines[next++];
  if (static_cast<int>(report.size()) == pty_.cols()) report += lines[next++];
  EXPECT_TRUE(std::regex_match(
      report,
      std::regex("Path/File access error in module KESTOVAN at address [0-9A-F]{4}:[0-9A-F]{4}")))
      << report;
  EXPECT_EQ(std::vector<std::string>(lines.begin() + next, lines.end()),
            (std::vector<std::string>{"", "Hit any key to return to system"}));
  // Neither key was echoed: the screen is as it was, or, when the line end after the wait
  // reached the last row, scrolled up by that one row. The cursor is at the start of the row
  // below.
  const std::string after_key = pty_.dump();
  const std::size_t first_row_end = before_key.find('\n') + 1;
  const std::string blank_row =
      "|" + std::string(static_cast<std::size_t>(pty_.cols()), ' ') + "|\n";
  EXPECT_TRUE(after_key == before_key || after_key == before_key.substr(first_row_end) + blank_row)
      << after_key << "\n"
      << before_key;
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

// An interpreter that runs `step` (with $2 the command line and $BIN the folder of the
// script) before it hands over to the built one; made in `bin`.
std::string make_wrapper(const test_support::TempDir& bin, const std::string& step) {
  const std::string wrapper = bin.host("wrapper.sh");
  make_file(wrapper, "#!/bin/sh\nBIN='" + bin.host() + "'\n" + step + "\nexec '" +
                         test_support::built_program("command.com") + "' \"$@\"\n");
  fs::permissions(wrapper, fs::perms::owner_all);
  return wrapper;
}

// A step that counts the commands `command` in $BIN/count and, at the `nth`, runs `then`.
std::string at_nth(const std::string& command, int nth, const std::string& then) {
  return "if [ \"$2\" = '" + command + "' ]; then\n  echo >> \"$BIN/count\"\n" +
         "  if [ \"$(wc -l < \"$BIN/count\")\" -eq " + std::to_string(nth) + " ]; then\n" + then +
         "\n  fi\nfi";
}

// Holds the command until the test lets it go: $BIN/paused says it waits, $BIN/go lets it on.
constexpr char kPause[] =
    "    touch \"$BIN/paused\"\n"
    "    while [ ! -e \"$BIN/go\" ]; do sleep 0.01; done";

// A shell runs the program and then reads, without waiting, what was left in the terminal's
// input for it: the status and those bytes show on the screen as "status=N left<...>".
void start_with_reader_after(PtyScreen& pty, const std::string& program, const fs::path& root,
                             const std::string& comspec) {
  const std::string script =
      "trap true INT; \"$0\"; status=$?; stty -icanon min 0 time 5; "
      "printf 'status=%s left<' $status; cat -v; printf '>\\n'";
  pty.start("/bin/sh", {"-c", script, test_support::built_program(program)}, root.string(),
            {"COMSPEC=" + comspec});
}

void make_subdirectories(const fs::path& root, int count) {
  for (int i = 0; i < count; ++i) fs::create_directory(root / ("D" + std::to_string(i)));
}

// What a sweep of empty subdirectories shows after the opening lines.
std::vector<std::string> road_of_empty_sweep(const fs::path& root, int count) {
  std::vector<std::string> expected{"File not found"};
  for (const std::string& name : listed_names(root)) {
    expected.push_back("checking dir: " + name);
    expected.push_back(name + "  is an empty dir...deleting");
  }
  expected.push_back(" " + std::to_string(count) + "  empty directories found");
  return expected;
}

// Every entry beside `root` in its parent's tree, with the content of each file.
std::string digest_beside(const fs::path& root) {
  std::set<std::string> lines;
  const fs::path parent = root.parent_path();
  for (const auto& entry : fs::recursive_directory_iterator(parent)) {
    const fs::path name = fs::relative(entry.path(), parent);
    if (*name.begin() == root.filename()) continue;
    lines.insert(entry.is_directory() ? name.string() + "/"
                                      : name.string() + " = " + test_support::read_file(entry));
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::size_t cursor_requests(const PtyScreen& pty) {
  std::size_t count = 0;
  const std::string& text = pty.transcript();
  for (std::size_t at = text.find("\x1b[6n"); at != std::string::npos;
       at = text.find("\x1b[6n", at + 1)) {
    ++count;
  }
  return count;
}

// A terminal that never answers is asked once; from then on printing goes on from what the
// interpreter tells of its output, without a wait and without a gap.
TEST(SilentTerminalTest, AskedOnceAndNothingIsLeftOut) {
  PtyScreen pty(25, 80);
  pty.answer_cursor_requests(false);
  test_support::TempDir root{"tree"};
  make_subdirectories(root.path(), 30);
  run_to_end(pty, "kestovan", root.path());

  EXPECT_EQ(after_opening(seen(pty)), road_of_empty_sweep(root.path(), 30)) << pty.dump();
  EXPECT_EQ(cursor_requests(pty), 1u);
  EXPECT_EQ(pty.cursor(), below_last_line(pty));
  expect_user_modes(pty);
}

// A terminal that takes no escape sequences gets the lines as redirected output does.
TEST(PlainTerminalTest, PlainLinesWithoutEscapeSequences) {
  for (const char* type : {"dumb", ""}) {
    SCOPED_TRACE(type);
    PtyScreen pty(25, 80);
    pty.term(type);
    test_support::TempDir root{"tree"};
    make_one_sweep_tree(root.path());
    run_to_end(pty, "kestovan", root.path());

    EXPECT_EQ(after_opening(seen(pty)), road_of_one_sweep(root.path())) << pty.dump();
    EXPECT_EQ(pty.transcript().find('\x1b'), std::string::npos);
    EXPECT_TRUE(pty.transcript().ends_with(" 1  empty directories found\r\r\n"))
        << pty.transcript();
    expect_user_modes(pty);
  }
}

// The window shrinks from 80x25 to 50x15 while a command runs: what follows takes the new size,
// prints over nothing and keeps the new last row clear.
TEST(ResizeTest, PrintingTakesTheNewSizeAndKeepsEveryLine) {
  PtyScreen pty(25, 80);
  test_support::TempDir root{"tree"};
  test_support::TempDir bin{"bin"};
  make_subdirectories(root.path(), 30);
  pty.start(test_support::built_program("kestovan"), {}, root.path().string(),
            {"COMSPEC=" + make_wrapper(bin, at_nth("dir > dirtemp.tmp", 18, kPause))});
  ASSERT_TRUE(pty.wait_until([&] { return fs::exists(bin.path() / "paused"); })) << pty.dump();
  // The screen as the program left it before the command, then the new size.
  pty.take_output();
  pty.resize(15, 50);
  make_file(bin.path() / "go");
  bool last_row_used = false;
  ASSERT_TRUE(pty.wait_until([&] {
    last_row_used = last_row_used || !trim_right(pty.row(pty.rows())).empty();
    return pty.ended();
  }));
  std::optional<int> status = pty.wait_exit();
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty.dump();

  EXPECT_FALSE(last_row_used) << pty.dump();
  EXPECT_EQ(after_opening(seen(pty)), road_of_empty_sweep(root.path(), 30)) << pty.dump();
  EXPECT_EQ(pty.cursor(), below_last_line(pty));
}

// Keys typed while a command runs are echoed there, and reach the shell after the program.
TEST(TypedKeysTest, KeysTypedDuringACommandReachTheNextReader) {
  PtyScreen pty(25, 80);
  test_support::TempDir root{"tree"};
  test_support::TempDir bin{"bin"};
  make_subdirectories(root.path(), 3);
  start_with_reader_after(pty, "kestovan", root.path(),
                          make_wrapper(bin, at_nth("dir > dirtemp.tmp", 2, kPause)));
  ASSERT_TRUE(pty.wait_until([&] { return fs::exists(bin.path() / "paused"); })) << pty.dump();
  pty.send("abc");
  make_file(bin.path() / "go");
  std::optional<int> status = pty.wait_exit();
  ASSERT_TRUE(status) << pty.dump();

  std::vector<std::string> lines = after_opening(seen(pty));
  std::erase(lines, "");
  std::vector<std::string> expected = road_of_empty_sweep(root.path(), 3);
  // The echo stands where the cursor was while the command ran: after the second entry's line.
  expected.insert(expected.begin() + 4, "abc");
  expected.push_back("status=0 left<abc>");
  EXPECT_EQ(lines, expected) << pty.dump();
}

// Ctrl-C between two commands: the harness holds back its reply to the cursor request that
// follows the second probe's "del" and sends Ctrl-C while kestovan waits for it. The run ends
// by SIGINT before its next command, the reply read, the log complete.
TEST(InterruptTest, CtrlCBetweenCommandsEndsTheRunCleanly) {
  PtyScreen pty(25, 80);
  test_support::TempDir base{"tree"};
  test_support::TempDir bin{"bin"};
  const fs::path root = base.path() / "ROOT";
  fs::create_directory(root);
  make_subdirectories(root, 3);
  fs::create_directory(base.path() / "BESIDE");
  make_file(base.path() / "NEIGHBOR.TXT");
  const std::string beside = digest_beside(root);
  // That "del" tells nothing of its output, so kestovan asks the terminal.
  const std::string step = at_nth("del dirtemp.tmp", 2,
                                  "    echo 'second probe deleted'\n"
                                  "    unset DOS_HANDOVER_FD");
  pty.hold_replies_after("second probe deleted");
  start_with_reader_after(pty, "kestovan", root, make_wrapper(bin, step));
  ASSERT_TRUE(pty.wait_until([&] { return pty.holding(); })) << pty.dump();
  pty.send("\x03");
  pty.release_replies();
  std::optional<int> status = pty.wait_exit();
  ASSERT_TRUE(status) << pty.dump();

  std::vector<std::string> names = listed_names(root);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_TRUE(pty.dump().find("status=130 left<>") != std::string::npos) << pty.dump();
  EXPECT_EQ(test_support::read_file(root / "kestovan.log"),
            names[0] + "  is an empty dir...deleting\r\n");
  EXPECT_FALSE(fs::exists(root / names[0]));
  EXPECT_TRUE(fs::is_directory(root / names[1]));
  EXPECT_EQ(digest_beside(root), beside);
}

struct KeyWaitSignal {
  const char* name;
  int signal_number;
  bool from_keyboard;  // Ctrl-C typed at the terminal rather than a kill
};

void PrintTo(const KeyWaitSignal& signal_case, std::ostream* out) {
  *out << signal_case.name;
}

class KeyWaitSignalTest : public testing::TestWithParam<KeyWaitSignal> {};

// The fatal report's wait ends at once by the signal, with the terminal given back.
TEST_P(KeyWaitSignalTest, EndsTheRunAtOnceByTheSignal) {
  const KeyWaitSignal& signal_case = GetParam();
  PtyScreen pty(25, 80);
  test_support::TempDir root{"tree"};
  make_file(root.path() / "KESTOVAN.LOG", "");
  fs::permissions(root.path() / "KESTOVAN.LOG", fs::perms::owner_read | fs::perms::group_read);
  start(pty, "kestovan", root.path());
  ASSERT_TRUE(pty.wait_for_text("Hit any key to return to system")) << pty.dump();
  ASSERT_TRUE(pty.wait_blocked_reading()) << pty.dump();
  if (signal_case.from_keyboard) {
    pty.send("\x03");
  } else {
    kill(pty.pid(), signal_case.signal_number);
  }
  std::optional<int> status = pty.wait_exit();
  ASSERT_TRUE(status) << pty.dump();
  ASSERT_TRUE(WIFSIGNALED(*status)) << *status;
  EXPECT_EQ(WTERMSIG(*status), signal_case.signal_number);
  expect_user_modes(pty);
}

INSTANTIATE_TEST_SUITE_P(Utilities, KeyWaitSignalTest,
                         testing::Values(KeyWaitSignal{"CtrlC", SIGINT, true},
                                         KeyWaitSignal{"Term", SIGTERM, false},
                                         KeyWaitSignal{"Hangup", SIGHUP, false}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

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
