// The terminal console seen from a terminal emulator: the console driver runs scripted steps
// in a pseudo-terminal and the tests look at the screen, the scrollback and the modes.
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/terminal/pty_screen.h"
#include "tests/terminal/sizes.h"

namespace terminal_test {
namespace {

namespace fs = std::filesystem;
using Steps = std::vector<std::string>;

// The test-only driver program, built beside the tests.
constexpr const char* kDriver = TERMINAL_CONSOLE_DRIVER;

// The console's waits in the tests: a terminal that answers has all the patience it needs, one
// that never does is given up on soon, and the key pause only has to be there.
std::string waits_for(const PtyScreen& pty) {
  const long long reply = pty.answers_cursor_requests() ? kPatience.count() : 50;
  return "waits:" + std::to_string(reply) + ":20";
}

// Runs the driver with `steps` in `pty`. Returns the report.
class DriverRun {
 public:
  // `waits` as the driver takes them, "" for waits_for(pty).
  explicit DriverRun(PtyScreen& pty, std::string waits = "")
      : pty_(pty), waits_(waits.empty() ? waits_for(pty) : std::move(waits)) {}

  void start(const Steps& steps) { pty_.start(kDriver, with_report(steps), dir_.host()); }
  std::optional<int> finish() { return pty_.wait_exit(); }
  std::vector<std::string> report() const {
    std::ifstream in(dir_.path() / "report");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  Steps with_report(Steps steps) const {
    steps.insert(steps.begin(), {(dir_.path() / "report").string(), waits_});
    return steps;
  }

  PtyScreen& pty_;
  const std::string waits_;
  test_support::TempDir dir_{"console"};
};

constexpr std::string_view kAskCursor = "\x1b[6n";

std::size_t count_of(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Runs `steps` to the end; fails the test unless the driver exits with status 0.
std::vector<std::string> run_steps(PtyScreen& pty, const Steps& steps) {
  DriverRun run(pty);
  run.start(steps);
  std::optional<int> status = run.finish();
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty.dump();
  return run.report();
}

std::string write(int row, int col, const std::string& text) {
  return "write:" + std::to_string(row) + ":" + std::to_string(col) + ":" + text;
}

std::string line(int i) {
  return "line " + std::to_string(i);
}

// What the screen should hold: these rows (trailing blanks aside), every other row blank.
using Rows = std::map<int, std::string>;

void expect_rows(const PtyScreen& pty, const Rows& rows) {
  for (int r = 1; r <= pty.rows(); ++r) {
    auto wanted = rows.find(r);
    EXPECT_EQ(trim_right(pty.row(r)), wanted == rows.end() ? "" : wanted->second)
        << "row " << r << "\n"
        << pty.dump();
  }
}

struct ScreenCase {
  const char* name;
  std::function<Steps(int h, int w)> steps;
  std::function<Rows(int h, int w)> rows;
  std::function<std::vector<std::string>(int h)> report = [](int) {
    return std::vector<std::string>{};
  };
  bool answered = true;  // the terminal answers cursor requests
};

// The printing area filled with "line 1" to "line H-1".
Steps filled(int h) {
  Steps steps{"clear"};
  for (int r = 1; r < h; ++r) steps.push_back(write(r, 1, line(r)));
  return steps;
}

Steps operator+(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A command that writes "abc", a line end and "def" from row H-1; the tail is what follows.
Steps command_to_last_row(int h, const std::string& tail) {
  return {"clear",
          "begin:" + std::to_string(h - 1) + ":1",
          "raw:abc\r\ndef" + tail,
          "end",
          "scroll",
          write(h - 1, 1, "next")};
}
Rows command_text_kept(int h, int) {
  return {{h - 3, "abc"}, {h - 2, "def"}, {h - 1, "next"}};
}

const ScreenCase kScreenCases[] = {
    {"FullRowThenNextRow",
     [](int, int w) {
       return Steps{"clear", write(1, 1, std::string(w, 'a')), write(2, 1, "b")};
     },
     [](int, int w) {
       return Rows{{1, std::string(w, 'a')}, {2, "b"}};
     }},
    {"FullRowThenItsLastColumn",
     [](int, int w) {
       return Steps{"clear", write(1, 1, std::string(w, 'a')), write(1, w, "Z")};
     },
     [](int, int w) {
       return Rows{{1, std::string(w - 1, 'a') + "Z"}};
     }},
    {"ClearHomesTheCursor",
     [](int, int) {
       return Steps{write(3, 3, "abc"), "clear", write(1, 1, "x")};
     },
     [](int, int) {
       return Rows{{1, "x"}};
     }},
    {"ScrollAfterAFullLastRow",
     [](int h, int w) {
       Steps steps = filled(h - 1) + Steps{write(h - 1, 1, std::string(w, 'x')), "scroll"};
       return steps + Steps{write(h - 1, 1, "next")};
     },
     [](int h, int w) {
       Rows rows;
       for (int r = 1; r < h - 2; ++r) rows[r] = line(r + 1);
       rows[h - 2] = std::string(w, 'x');
       rows[h - 1] = "next";
       return rows;
     }},
    {"ScrollsThreeTimes",
     [](int h, int) {
       return filled(h) + Steps{"scroll", write(h - 1, 1, "a"), "scroll", write(h - 1, 1, "b"),
                                "scroll", write(h - 1, 1, "c")};
     },
     [](int h, int) {
       Rows rows;
       for (int r = 1; r < h - 3; ++r) rows[r] = line(r + 3);
       rows[h - 3] = "a";
       rows[h - 2] = "b";
       rows[h - 1] = "c";
       return rows;
     }},
    {"CommandLeavesTextOnLastRow", [](int h, int) { return command_to_last_row(h, ""); },
     command_text_kept,
     [](int h) { return std::vector<std::string>{"end " + std::to_string(h) + " 4"}; }},
    {"CommandEndsItsLineOnLastRow", [](int h, int) { return command_to_last_row(h, "\r\n"); },
     command_text_kept,
     [](int h) { return std::vector<std::string>{"end " + std::to_string(h) + " 1"}; }},
    // Unanswered, the command may have left text on row H: the scroll keeps it either way, at
    // the cost of a blank row when it did not.
    {"UnansweredCommandLeavesTextOnLastRow", [](int h, int) { return command_to_last_row(h, ""); },
     command_text_kept, [](int) { return std::vector<std::string>{"end none"}; }, false},
    {"UnansweredCommandEndsItsLineOnLastRow",
     [](int h, int) { return command_to_last_row(h, "\r\n"); },
     [](int h, int) {
       return Rows{{h - 4, "abc"}, {h - 3, "def"}, {h - 1, "next"}};
     },
     [](int) { return std::vector<std::string>{"end none"}; }, false},
};

void PrintTo(const ScreenCase& screen_case, std::ostream* out) {
  *out << screen_case.name;
}

class ScreenTest : public testing::TestWithParam<std::tuple<Size, ScreenCase>> {};

TEST_P(ScreenTest, ShowsTheStepsText) {
  auto [size, screen_case] = GetParam();
  PtyScreen pty(size.rows, size.cols);
  pty.answer_cursor_requests(screen_case.answered);
  std::vector<std::string> report = run_steps(pty, screen_case.steps(size.rows, size.cols));
  expect_rows(pty, screen_case.rows(size.rows, size.cols));
  EXPECT_EQ(report, screen_case.report(size.rows));
}

INSTANTIATE_TEST_SUITE_P(Console, ScreenTest,
                         testing::Combine(testing::ValuesIn(kSizes),
                                          testing::ValuesIn(kScreenCases)),
                         [](const auto& case_info) {
                           return std::string(std::get<1>(case_info.param).name) + "_" +
                                  size_name(std::get<0>(case_info.param));
                         });

class SizeTest : public testing::TestWithParam<Size> {};

TEST_P(SizeTest, ScrolledLinesReachTheScrollbackInOrder) {
  Size size = GetParam();
  PtyScreen pty(size.rows, size.cols);
  Steps steps = filled(size.rows);
  for (int r = size.rows; r < size.rows + 5; ++r) {
    steps.push_back("scroll");
    steps.push_back(write(size.rows - 1, 1, line(r)));
  }
  run_steps(pty, steps);
  EXPECT_EQ(pty.scrollback(),
            (std::vector<std::string>{line(1), line(2), line(3), line(4), line(5)}));
  EXPECT_EQ(trim_right(pty.row(size.rows)), "");
  EXPECT_EQ(trim_right(pty.row(size.rows - 1)), line(size.rows + 4));
}

TEST_P(SizeTest, NotesTheTerminalsSize) {
  Size size = GetParam();
  PtyScreen pty(size.rows, size.cols);
  EXPECT_EQ(run_steps(pty, {"size"}),
            (std::vector<std::string>{"size " + std::to_string(size.cols) + " " +
                                      std::to_string(size.rows)}));
}

INSTANTIATE_TEST_SUITE_P(Console, SizeTest, testing::ValuesIn(kSizes), size_test_name);

TEST(ConsoleTest, TakesEightyByTwentyFiveWhenTheTerminalCannotSay) {
  PtyScreen pty(25, 80);
  pty.tell_size(false);
  EXPECT_EQ(run_steps(pty, {"size"}), (std::vector<std::string>{"size 80 25"}));
}

TEST(ConsoleTest, UserModeOnlyAroundCommandsAndAfterTheEnd) {
  PtyScreen pty(25, 80);
  std::vector<std::string> report =
      run_steps(pty, {"modes", "begin:1:1", "modes", "end", "modes", "restore:2:1", "modes"});
  const std::string own = "modes echo=0 icanon=0 isig=1";
  const std::string user = "modes echo=1 icanon=1 isig=1";
  EXPECT_EQ(report, (std::vector<std::string>{own, user, "end 1 1", own, user}));
  EXPECT_EQ(pty.cursor(), (Cell{2, 1}));
  termios left = pty.modes();
  EXPECT_NE(left.c_lflag & ECHO, 0u);
  EXPECT_NE(left.c_lflag & ICANON, 0u);
}

TEST(ConsoleTest, EndCommandReportsWhereTheCommandLeftTheCursor) {
  PtyScreen pty(25, 80);
  std::vector<std::string> report =
      run_steps(pty, {"clear", "begin:3:5", "raw:hello", "end", write(3, 10, "!")});
  EXPECT_EQ(report, (std::vector<std::string>{"end 3 10"}));
  EXPECT_EQ(trim_right(pty.row(3)), "    hello!");
}

// Keys typed ahead wait for whoever reads the terminal next: no cursor request is made, since
// its reply would come behind them and reading it would take them.
TEST(ConsoleTest, KeysTypedAheadStayForTheNextReader) {
  for (std::string typed : {"abc", "\x1b[A", "12;3"}) {
    PtyScreen pty(25, 80);
    DriverRun run(pty);
    run.start({"hold", "begin:4:2", "raw:xy", "end", "pending"});
    ASSERT_TRUE(pty.wait_blocked_reading());
    pty.send("h" + typed);
    ASSERT_TRUE(run.finish());
    EXPECT_EQ(run.report(),
              (std::vector<std::string>{"end none", "pending " + std::to_string(typed.size())}))
        << typed;
    EXPECT_EQ(count_of(pty.transcript(), kAskCursor), 0u);
  }
}

TEST(ConsoleTest, EndCommandGivesNothingWhenTheTerminalDoesNotAnswer) {
  PtyScreen pty(25, 80);
  pty.answer_cursor_requests(false);
  std::vector<std::string> report =
      run_steps(pty, {"clear", "begin:2:3", "raw:x", "end", write(2, 5, "after")});
  EXPECT_EQ(report, (std::vector<std::string>{"end none"}));
  // Where the cursor is is unknown, so the next write places it.
  EXPECT_EQ(trim_right(pty.row(2)), "  x after");
}

class KeyTest : public testing::TestWithParam<std::string> {};

TEST_P(KeyTest, WaitsForOneKeyAfterDroppingKeysTypedAhead) {
  PtyScreen pty(25, 80);
  DriverRun run(pty);
  run.start({"hold", write(1, 1, "Hit"), "key", write(2, 1, "after"), "pending"});
  ASSERT_TRUE(pty.wait_blocked_reading());
  // "h" lets the driver on; "a" is typed ahead of the wait.
  pty.send("ha");
  ASSERT_TRUE(pty.wait_for_text("Hit"));
  ASSERT_TRUE(pty.wait_blocked_reading());
  EXPECT_EQ(trim_right(pty.row(2)), "");
  pty.send(GetParam());
  std::optional<int> status = run.finish();
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  // Neither key was echoed, and the whole key was taken.
  expect_rows(pty, {{1, "Hit"}, {2, "after"}});
  EXPECT_EQ(run.report(), (std::vector<std::string>{"pending 0"}));
}

INSTANTIATE_TEST_SUITE_P(Console, KeyTest, testing::Values("b", "\x1b[A", "\x1b[15~"),
                         [](const auto& case_info) {
                           return "Key" + std::to_string(case_info.index);
                         });

// A terminal that left one request unanswered is not asked again: the next command costs no
// wait.
TEST(ConsoleTest, TerminalThatDidNotAnswerIsNotAskedAgain) {
  PtyScreen pty(25, 80);
  pty.answer_cursor_requests(false);
  std::vector<std::string> report =
      run_steps(pty, {"clear", "begin:1:1", "raw:a", "end", "begin:2:1", "raw:b", "end", "cursor"});
  EXPECT_EQ(report, (std::vector<std::string>{"end none", "end none", "cursor none"}));
  EXPECT_EQ(count_of(pty.transcript(), kAskCursor), 1u);
}

// A reply that comes after the console gave up on it is read before the terminal is given
// back, so that it never reaches the shell.
TEST(ConsoleTest, LateReplyIsReadBeforeTheTerminalIsGivenBack) {
  PtyScreen pty(25, 80);
  pty.hold_replies_after(std::string(kAskCursor));
  DriverRun run(pty, "waits:300:20");
  run.start({"begin:1:1", "raw:a", "end", "hold", "restore:2:1", "pending"});
  ASSERT_TRUE(pty.wait_blocked_reading());
  ASSERT_TRUE(pty.holding());
  pty.send("h");
  pty.release_replies();
  ASSERT_TRUE(run.finish());
  EXPECT_EQ(run.report(), (std::vector<std::string>{"end none", "pending 0"}));
}

struct ToldCase {
  const char* name;
  std::function<Steps(int h, int w)> steps;  // from begin to end:told
  bool known = true;                         // the console can tell where the cursor went
};

void PrintTo(const ToldCase& told_case, std::ostream* out) {
  *out << told_case.name;
}

const ToldCase kToldCases[] = {
    {"Nothing", [](int, int) { return Steps{"begin:4:2"}; }},
    {"InTheLine",
     [](int, int) {
       return Steps{"begin:3:5", "raw:abc"};
     }},
    {"Lines",
     [](int, int) {
       return Steps{"begin:2:1", "raw:abc\r\ndef\r\n", "raw:gh"};
     }},
    {"ToTheLastColumn",
     [](int, int w) {
       return Steps{"begin:2:1", "raw:" + std::string(w, 'x')};
     }},
    {"WrappedLastLine",
     [](int, int w) {
       return Steps{"begin:2:3", "raw:" + std::string(w + 3, 'x')};
     }},
    {"PastTheLastRow",
     [](int h, int) {
       return Steps{"begin:" + std::to_string(h - 1) + ":1", "raw:a\r\nb\r\nc\r\nd"};
     }},
    {"WrappedEndedLine",
     [](int, int w) {
       return Steps{"begin:2:1", "raw:" + std::string(w + 1, 'x') + "\r\n"};
     },
     false},
    {"NotPlain",
     [](int, int) {
       return Steps{"begin:2:1", "raw:a\tb"};
     },
     false},
};

class ToldTest : public testing::TestWithParam<std::tuple<Size, ToldCase>> {};

// Without an answer, plain lines that the command told of put the cursor where the terminal
// has it.
TEST_P(ToldTest, WorksOutTheCursorAsTheTerminalMovedIt) {
  auto [size, told_case] = GetParam();
  PtyScreen pty(size.rows, size.cols);
  pty.answer_cursor_requests(false);
  std::vector<std::string> report =
      run_steps(pty, Steps{"clear"} + told_case.steps(size.rows, size.cols) + Steps{"end:told"});
  Cell at = pty.cursor();
  EXPECT_EQ(report, (std::vector<std::string>{told_case.known ? "end " + std::to_string(at.row) +
                                                                    " " + std::to_string(at.col)
                                                              : "end none"}));
}

INSTANTIATE_TEST_SUITE_P(Console, ToldTest,
                         testing::Combine(testing::ValuesIn(kSizes), testing::ValuesIn(kToldCases)),
                         [](const auto& case_info) {
                           return std::string(std::get<1>(case_info.param).name) + "_" +
                                  size_name(std::get<0>(case_info.param));
                         });

// A terminal that takes no escape sequences gets none, and is never asked; its modes are
// switched all the same.
TEST(ConsoleTest, TerminalWithoutEscapeSequencesGetsNone) {
  for (const char* type : {"dumb", ""}) {
    SCOPED_TRACE(type);
    PtyScreen pty(25, 80);
    pty.term(type);
    std::vector<std::string> report =
        run_steps(pty, {"screen", "modes", "begin:3:3", "modes", "raw:x\r\n", "end", "modes",
                        "restore:5:1", "modes"});
    const std::string own = "modes echo=0 icanon=0 isig=1";
    const std::string user = "modes echo=1 icanon=1 isig=1";
    EXPECT_EQ(report, (std::vector<std::string>{"screen 0", own, user, "end none", own, user}));
    EXPECT_EQ(pty.transcript().find('\x1b'), std::string::npos) << pty.transcript();
  }
}

// Ctrl-Z: while the driver is stopped the terminal has the user's modes; continued in the
// foreground, the driver has its own again and counts the screen as changed. A shell with job
// control runs it, notes the modes while it is stopped and brings it back with "fg".
TEST(ConsoleTest, StoppedTheTerminalHasTheUsersModes) {
  PtyScreen pty(25, 80);
  test_support::TempDir dir{"stop"};
  const std::string stopped_modes = dir.host("stopped_modes");
  const std::string script = "set -m; \"$0\" \"$@\"; stty -a > '" + stopped_modes + "'; fg";
  pty.start("/bin/bash",
            {"-c", script, kDriver, dir.host("report"), waits_for(pty), "hold", "modes", "changed"},
            dir.host());
  ASSERT_TRUE(pty.wait_until([&] { return (pty.modes().c_lflag & ECHO) == 0; }));
  pty.send("\x1a");
  ASSERT_TRUE(pty.wait_until([&] { return fs::exists(stopped_modes); })) << pty.dump();
  pty.send("h");
  std::optional<int> status = pty.wait_exit();
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty.dump();

  const std::string modes = test_support::read_file(stopped_modes);
  EXPECT_TRUE(std::regex_search(modes, std::regex("(^|\\s)icanon(\\s|$)"))) << modes;
  EXPECT_TRUE(std::regex_search(modes, std::regex("(^|\\s)echo(\\s|$)"))) << modes;
  std::ifstream in(dir.path() / "report");
  std::vector<std::string> report;
  for (std::string line; std::getline(in, line);) report.push_back(line);
  EXPECT_EQ(report, (std::vector<std::string>{"modes echo=0 icanon=0 isig=1", "changed 1 80 25"}));
}

// A new size is taken at the next look, once.
TEST(ConsoleTest, TakesTheNewSizeOfTheWindow) {
  PtyScreen pty(25, 80);
  DriverRun run(pty);
  run.start({"hold", "changed", "changed", "size"});
  ASSERT_TRUE(pty.wait_blocked_reading());
  pty.resize(15, 50);
  pty.send("h");
  ASSERT_TRUE(run.finish());
  EXPECT_EQ(run.report(), (std::vector<std::string>{"changed 1 50 15", "changed 0", "size 50 15"}));
}

}  // namespace
}  // namespace terminal_test
