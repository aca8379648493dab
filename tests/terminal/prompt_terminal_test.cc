// command.com at its prompt in a terminal: the line editor's keys, Ctrl-C and Ctrl-Z, and the
// terminal's modes given back whenever it stops or ends.
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/built_program.h"
#include "tests/support/temp_dir.h"
#include "tests/terminal/pty_screen.h"

namespace terminal_test {
namespace {

namespace fs = std::filesystem;

const std::string kLeft = "\x1b[D";
const std::string kRight = "\x1b[C";
const std::string kUp = "\x1b[A";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1bOF";
const std::string kDelete = "\x1b[3~";
const std::string kInsert = "\x1b[2~";
const std::string kF3 = "\x1bOR";

std::string times(int n, const std::string& key) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += key;
  return keys;
}

bool user_modes(const termios& modes) {
  return (modes.c_lflag & (ECHO | ICANON | ISIG)) == (ECHO | ICANON | ISIG);
}

// The screen's rows without trailing blanks, the scrolled-off ones first.
std::vector<std::string> lines_of(const PtyScreen& pty) {
  std::vector<std::string> lines = pty.scrollback();
  for (int r = 1; r <= pty.rows(); ++r) lines.push_back(trim_right(pty.row(r)));
  return lines;
}

// The rows that begin with a prompt.
std::vector<std::string> prompt_rows(const PtyScreen& pty) {
  std::vector<std::string> rows;
  for (const std::string& line : lines_of(pty)) {
    if (line.starts_with("C:\\") && line.find('>') != std::string::npos) rows.push_back(line);
  }
  return rows;
}

class PromptTerminalTest : public ::testing::Test {
 protected:
  PromptTerminalTest() : pty_(25, 80) {}

  void start(const std::string& program, const std::vector<std::string>& args) {
    pty_.start(program, args, dir_.path().string());
  }
  void start_command_com() { start(test_support::built_program("command.com"), {}); }
  // Types `keys` once the editor waits for them.
  void type(const std::string& keys) {
    ASSERT_TRUE(pty_.wait_for_keys()) << pty_.dump();
    pty_.send(keys);
  }
  void expect_exit_with_user_modes() {
    type("exit\r");
    const std::optional<int> status = pty_.wait_exit();
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty_.dump();
    EXPECT_TRUE(user_modes(pty_.modes()));
  }

  test_support::TempDir dir_{"prompt"};
  PtyScreen pty_;
};

TEST_F(PromptTerminalTest, EditsTheLineWithTheDosKeys) {
  start_command_com();
  ASSERT_TRUE(pty_.wait_for_text(">")) << pty_.dump();
  const struct {
    std::string keys;
    std::string shown;
  } lines[] = {
      {"echo typo" + times(4, kLeft) + "x\r", "xtypo"},
      {kUp + kHome + times(5, kRight) + kInsert + "ab\r", "abypo"},
      {"echo xone" + times(3, kLeft) + "\x7f" + kEnd + "!\r", "one!"},
      {"echo xabc" + kHome + times(5, kRight) + kDelete + "\r", "abc"},
      {"echo lost\x1b", ""},
      {"echo esc\r", "esc"},
      {kF3 + "\r", "esc"},
      {"echo " + times(22, "long ") + kHome + times(5, kRight) + "W\r", ""},
  };
  // Each line is typed once the one before has run and the prompt is back (Esc: once the line
  // is empty again).
  std::size_t prompts = 1;
  for (const auto& line : lines) {
    ASSERT_TRUE(pty_.wait_until([&] { return prompt_rows(pty_).size() == prompts; }))
        << pty_.dump();
    pty_.send(line.keys);
    if (line.keys.back() == '\r') {
      ++prompts;
    } else {
      ASSERT_TRUE(pty_.wait_until([&] { return prompt_rows(pty_).back().ends_with(">"); }))
          << pty_.dump();
    }
  }
  ASSERT_TRUE(pty_.wait_until([&] { return prompt_rows(pty_).size() == prompts; })) << pty_.dump();
  const std::vector<std::string> shown = lines_of(pty_);
  std::vector<std::string> outputs;
  for (const auto& line : lines) {
    if (!line.shown.empty()) outputs.push_back(line.shown);
  }
  // Each output in its order, the typed lines between them.
  auto at = shown.begin();
  for (const std::string& output : outputs) {
    at = std::find(at, shown.end(), output);
    ASSERT_NE(at, shown.end()) << output << "\n" << pty_.dump();
    ++at;
  }
  // The long line wrapped onto a second row and got its W after "echo ".
  const std::string long_output = ("W" + times(22, "long ")).substr(0, 80);
  EXPECT_NE(std::find(shown.begin(), shown.end(), long_output), shown.end()) << pty_.dump();
  // Esc left nothing of "echo lost" on the screen but the rows it was typed on.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "lost"), 0) << pty_.dump();
  expect_exit_with_user_modes();
}

// The escape sequences of a prompt take no column: the line is drawn right after it.
TEST_F(PromptTerminalTest, EditsAfterAPromptWithColours) {
  start_command_com();
  type("prompt $E[1m$P$G$E[0m\r");
  ASSERT_TRUE(pty_.wait_until([&] { return prompt_rows(pty_).size() == 2; })) << pty_.dump();
  type("echo abc" + times(3, kLeft) + "x\r");
  ASSERT_TRUE(pty_.wait_for_text("|xabc ")) << pty_.dump();
  EXPECT_TRUE(prompt_rows(pty_)[1].ends_with(">echo xabc")) << pty_.dump();
  expect_exit_with_user_modes();
}

TEST_F(PromptTerminalTest, CtrlCGivesTheLineUpWithANewPrompt) {
  start_command_com();
  type("echo never\x03");
  ASSERT_TRUE(pty_.wait_for_text("echo never^C")) << pty_.dump();
  type("echo after\r");
  ASSERT_TRUE(pty_.wait_for_text("|after ")) << pty_.dump();
  EXPECT_EQ(pty_.dump().find("|never "), std::string::npos) << pty_.dump();
  // "^C", an empty line, the prompt.
  const std::vector<std::string> shown = lines_of(pty_);
  const auto caret = std::find_if(shown.begin(), shown.end(),
                                  [](const std::string& l) { return l.ends_with("echo never^C"); });
  ASSERT_NE(caret, shown.end());
  ASSERT_LT(caret + 2, shown.end());
  EXPECT_EQ(*(caret + 1), "");
  EXPECT_TRUE((caret + 2)->ends_with(">echo after")) << *(caret + 2);
  expect_exit_with_user_modes();
}

// A shell with job control runs command.com as its own job; Ctrl-Z stops it with the user's
// modes on the terminal, and "fg" brings the prompt back with the line as it was.
TEST_F(PromptTerminalTest, CtrlZStopsTheJobWithTheUsersModes) {
  const fs::path go = dir_.path() / "go";
  ASSERT_EQ(mkfifo(go.c_str(), 0600), 0);
  start("/bin/bash", {"--norc", "-m", "-c",
                      "'" + test_support::built_program("command.com") +
                          "'; echo stopped; read -r line < go; fg; echo ended $?"});
  // The prompt is shown once the terminal is in the editor's mode; the shell is command.com's
  // parent, so the keys go to command.com.
  ASSERT_TRUE(pty_.wait_for_text(">")) << pty_.dump();
  pty_.send("echo half\x1a");
  ASSERT_TRUE(pty_.wait_for_text("stopped")) << pty_.dump();
  EXPECT_TRUE(user_modes(pty_.modes()));
  std::ofstream(go) << "\n";
  ASSERT_TRUE(pty_.wait_until([&] { return !user_modes(pty_.modes()); })) << pty_.dump();
  pty_.send(" way\r");
  ASSERT_TRUE(pty_.wait_for_text("|half way ")) << pty_.dump();
  pty_.send("exit\r");
  ASSERT_TRUE(pty_.wait_for_text("ended 0")) << pty_.dump();
  ASSERT_TRUE(pty_.wait_exit()) << pty_.dump();
  EXPECT_TRUE(user_modes(pty_.modes()));
}

// With TERM dumb the terminal edits the line itself, and no escape sequence is written.
TEST_F(PromptTerminalTest, ADumbTerminalGetsNoEscapeSequence) {
  pty_.term("dumb");
  start_command_com();
  ASSERT_TRUE(pty_.wait_for_text(">")) << pty_.dump();
  EXPECT_TRUE(user_modes(pty_.modes()));
  pty_.send("echo plain\r");
  ASSERT_TRUE(pty_.wait_for_text("|plain ")) << pty_.dump();
  expect_exit_with_user_modes();
  EXPECT_EQ(pty_.transcript().find('\x1b'), std::string::npos) << pty_.transcript();
}

// Counts the rows that hold `text`, scrolled off ones among them.
std::size_t rows_holding(const PtyScreen& pty, std::string_view text) {
  const std::vector<std::string> lines = lines_of(pty);
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
    return l.find(text) != std::string::npos;
  }));
}

// Ctrl-C gives up the command that runs at the prompt, whatever it is doing: waiting for a key
// or an answer, or writing more than the terminal takes. "^C", an empty line and the prompt
// follow, and the interpreter goes on with its directory, its PROMPT and its variables.
TEST(PromptInterruptTest, CtrlCGivesUpTheCommandAndKeepsTheInterpreter) {
  test_support::TempDir root{"interrupt"};
  const fs::path work = root.path() / "work";
  fs::create_directories(work / "tree");
  std::string lines;
  for (int i = 1; i <= 60; ++i) lines += "line " + std::to_string(i) + "\r\n";
  test_support::write_file(work / "lines.txt", lines);
  test_support::write_file(work / "a.txt", "a");
  test_support::write_file(work / "b.txt", "b");
  std::string big;
  for (int i = 0; i < 100000; ++i) big += "line " + std::to_string(100000 + i) + "\r\n";
  test_support::write_file(work / "big.txt", big + "the end\r\n");
  for (int d = 0; d < 40; ++d) {
    const fs::path sub = work / "tree" / ("d" + std::to_string(d));
    fs::create_directory(sub);
    for (int f = 0; f < 100; ++f) test_support::write_file(sub / ("f" + std::to_string(f)), "");
  }
  // kTypedAhead: Ctrl-C sent with the command line, in one write.
  enum class Moment { kWaitingForKeys, kBlockedWriting, kTypedAhead };
  const struct {
    std::string line;
    Moment moment;
    std::string shown;           // on the screen before Ctrl-C
    std::string typed;           // keys typed before Ctrl-C
    std::string never;           // in the transcript only had the command not been given up
    std::string term = "xterm";  // "dumb": the terminal edits the answer and shows "^C"
  } cases[] = {
      {"type lines.txt | more", Moment::kWaitingForKeys, "-- More --", "", "line 60"},
      {"dir /p tree\\d1", Moment::kWaitingForKeys, "Press any key", "", "F99"},
      {"copy a.txt b.txt", Moment::kWaitingForKeys, "(Yes/No/All)?", "y", "copied"},
      {"date", Moment::kWaitingForKeys, "Enter new date", "1-1-99", "not changed"},
      {"copy con new.txt", Moment::kWaitingForKeys, "", "half", "copied"},
      {"type big.txt", Moment::kBlockedWriting, "", "", "the end"},
      {"sort < big.txt", Moment::kBlockedWriting, "", "", "the end"},
      {"dir /s tree", Moment::kBlockedWriting, "", "", "Total Files Listed"},
      {"type big.txt", Moment::kTypedAhead, "", "", "the end"},
      {"copy a.txt b.txt", Moment::kWaitingForKeys, "(Yes/No/All)?", "y", "copied", "dumb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line + " on " + c.term);
    PtyScreen pty(25, 80);
    pty.term(c.term);
    pty.start(test_support::built_program("command.com"), {}, root.path().string());
    for (const char* setup : {"set KEEP=kept\r", "cd work\r", "prompt [$P]$G\r"}) {
      ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
      pty.send(setup);
    }
    ASSERT_TRUE(pty.wait_for_text("WORK]>")) << pty.dump();
    ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
    pty.send(c.line + "\r" + (c.moment == Moment::kTypedAhead ? "\x03" : ""));
    if (c.moment == Moment::kWaitingForKeys) {
      ASSERT_TRUE(pty.wait_for_text(c.shown)) << pty.dump();
      ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
      pty.send(c.typed);
      ASSERT_TRUE(pty.wait_for_text(c.typed)) << pty.dump();
    } else if (c.moment == Moment::kBlockedWriting) {
      ASSERT_TRUE(pty.wait_blocked_writing()) << pty.dump();
    }
    if (c.moment != Moment::kTypedAhead) pty.send("\x03");
    ASSERT_TRUE(pty.wait_until([&] { return rows_holding(pty, "WORK]>") == 2; })) << pty.dump();
    ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
    pty.send("set\r");
    ASSERT_TRUE(pty.wait_until([&] { return rows_holding(pty, "WORK]>") == 3; })) << pty.dump();
    const std::vector<std::string> shown = lines_of(pty);
    const auto prompt = std::find_if(shown.rbegin(), shown.rend(),
                                     [](const std::string& l) { return l.ends_with("WORK]>set"); });
    ASSERT_NE(prompt, shown.rend()) << pty.dump();
    ASSERT_LT(prompt + 2, shown.rend()) << pty.dump();
    EXPECT_EQ(*(prompt + 1), "") << pty.dump();
    EXPECT_TRUE((prompt + 2)->ends_with("^C")) << *(prompt + 2);
    EXPECT_NE(std::find(shown.end() - (prompt - shown.rbegin()), shown.end(), "KEEP=kept"),
              shown.end())
        << pty.dump();
    EXPECT_EQ(pty.transcript().find(c.never), std::string::npos) << c.never;
    pty.send("exit\r");
    const std::optional<int> status = pty.wait_exit();
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << pty.dump();
    EXPECT_TRUE(user_modes(pty.modes()));
    EXPECT_EQ(test_support::read_file(work / "b.txt"), "b");
    EXPECT_FALSE(fs::exists(work / "new.txt"));
  }
}

// Keys typed ahead, all in one write, reach the prompt and each question in the order they
// were typed, and an answer is edited with the line editor's keys: Esc empties it, F6 types the
// Ctrl-Z that ends COPY CON's text.
TEST(PromptTypeAheadTest, KeysInOneBurstReachEachReaderInTurn) {
  const std::string kEsc = "\x1b";
  const std::string kF6 = "\x1b[17~";
  const struct {
    std::string keys;                // all sent at once, "echo after" Enter last
    std::vector<std::string> shown;  // the rows that begin so, in this order
    std::string never;               // on no row
    std::string c_txt;               // c.txt's contents afterwards
    std::string new_txt;             // new.txt's, "-" for none
  } cases[] = {
      {"copy b.txt c.txt\ry\r",
       {"Overwrite ", "        1 file(s) copied"},
       "Bad command",
       "b",
       "-"},
      {"copy b.txt c.txt\rn\r",
       {"Overwrite ", "        0 file(s) copied"},
       "Bad command",
       "c",
       "-"},
      {"copy b.txt c.txt\ry" + kEsc + "n\r",
       {"Overwrite ", "        0 file(s) copied"},
       "All)?y",
       "c",
       "-"},
      {"date\r11-11-11\r", {"Enter new date", "Date not changed"}, "Bad command", "c", "-"},
      {"date\r11" + kEsc + "\r", {"Enter new date"}, "Date not changed", "c", "-"},
      {"type lines.txt | more\r  ", {"line 1", "line 60"}, "Bad command", "c", "-"},
      {"copy con new.txt\rhello\r" + kF6 + "\r",
       {"hello", "^Z", "        1 file(s) copied"},
       "Bad command",
       "c",
       "hello\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    test_support::TempDir root{"burst"};
    test_support::write_file(root.path() / "b.txt", "b");
    test_support::write_file(root.path() / "c.txt", "c");
    std::string lines;
    for (int i = 1; i <= 60; ++i) lines += "line " + std::to_string(i) + "\r\n";
    test_support::write_file(root.path() / "lines.txt", lines);
    PtyScreen pty(25, 80);
    pty.start(test_support::built_program("command.com"), {}, root.path().string());
    ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
    pty.send(c.keys + "echo after\r");
    ASSERT_TRUE(pty.wait_until([&] { return rows_holding(pty, ">") == 3; })) << pty.dump();
    ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
    const std::vector<std::string> shown = lines_of(pty);
    auto at = shown.begin();
    for (const std::string& start : c.shown) {
      at =
          std::find_if(at, shown.end(), [&](const std::string& l) { return l.starts_with(start); });
      ASSERT_NE(at, shown.end()) << start << "\n" << pty.dump();
    }
    EXPECT_TRUE(std::find(at, shown.end(), "after") != shown.end()) << pty.dump();
    EXPECT_EQ(rows_holding(pty, c.never), 0u) << pty.dump();
    pty.send("exit\r");
    ASSERT_TRUE(pty.wait_exit()) << pty.dump();
    EXPECT_EQ(test_support::read_file(root.path() / "c.txt"), c.c_txt);
    if (c.new_txt == "-") {
      EXPECT_FALSE(fs::exists(root.path() / "new.txt"));
    } else {
      EXPECT_EQ(test_support::read_file(root.path() / "new.txt"), c.new_txt);
    }
  }
}

TEST_F(PromptTerminalTest, EndsBySigtermWithTheUsersModes) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    PtyScreen pty(25, 80);
    pty.start(test_support::built_program("command.com"), {}, dir_.path().string());
    ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
    ASSERT_FALSE(user_modes(pty.modes()));
    kill(pty.pid(), signal_number);
    const std::optional<int> status = pty.wait_exit();
    ASSERT_TRUE(status && WIFSIGNALED(*status)) << pty.dump();
    EXPECT_EQ(WTERMSIG(*status), signal_number);
    EXPECT_TRUE(user_modes(pty.modes()));
  }
}

}  // namespace
}  // namespace terminal_test
