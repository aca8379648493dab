// The interpreter typed at in a terminal: the pauses of DIR /P, MORE and HELP take one key as
// it is pressed and come when the screen's rows are full, DEL of a directory's name asks
// before it empties it, COPY before it replaces a file, and Ctrl-C ends a run of one command
// line.
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/built_program.h"
#include "tests/support/temp_dir.h"
#include "tests/terminal/pty_screen.h"

namespace terminal_test {
namespace {

namespace fs = std::filesystem;

void start_command_com(PtyScreen& pty, const std::string& line, const fs::path& dir) {
  pty.start(test_support::built_program("command.com"), {"/C", line}, dir.string());
}

void expect_ends_with_user_modes(PtyScreen& pty) {
  const std::optional<int> status = pty.wait_exit();
  ASSERT_TRUE(status && WIFEXITED(*status)) << pty.dump();
  const termios left = pty.modes();
  EXPECT_NE(left.c_lflag & ECHO, 0u) << "echo left off";
  EXPECT_NE(left.c_lflag & ICANON, 0u) << "line editing left off";
}

TEST(InterpreterTerminalTest, DirPauseTakesOneKeyWithoutEnter) {
  PtyScreen pty(6, 80);
  test_support::TempDir root{"paged"};
  for (const char* name : {"a1", "a2", "a3", "a4", "a5", "a6", "a7"}) {
    test_support::write_file(root.path() / name, "x");
  }
  start_command_com(pty, "dir /p /b /on", root.path());
  ASSERT_TRUE(pty.wait_for_text("Press any key to continue . . .")) << pty.dump();
  ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
  // Five names a page on six rows; the rest waits for the key.
  EXPECT_EQ(pty.transcript().find("A6"), std::string::npos) << pty.transcript();
  pty.send("x");
  ASSERT_TRUE(pty.wait_for_text("A7")) << pty.dump();
  expect_ends_with_user_modes(pty);
  // The terminal's output processing writes each LF as CR LF.
  const std::string& shown = pty.transcript();
  const std::size_t pause =
      shown.find("A5\r\r\nPress any key to continue . . .\r\r\n(continuing C:\\");
  ASSERT_NE(pause, std::string::npos) << shown;
  EXPECT_NE(shown.find(")\r\r\nA6\r\r\nA7", pause), std::string::npos) << shown;
}

// The pause comes when the rows are full, not the lines: entries shown with long host names
// take two rows each, and the heading is still on the screen when DIR waits.
TEST(InterpreterTerminalTest, DirPauseCountsTheRowsOfWideLines) {
  PtyScreen pty(10, 80);
  test_support::TempDir root{"wide"};
  for (char c = 'a'; c <= 'd'; ++c) {
    test_support::write_file(root.path() / (std::string(90, c) + ".txt"), "x");
  }
  start_command_com(pty, "dir /p", root.path());
  ASSERT_TRUE(pty.wait_for_text("Press any key to continue . . .")) << pty.dump();
  ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
  EXPECT_TRUE(pty.row(2).starts_with(" Volume in drive C ")) << pty.dump();
  EXPECT_TRUE(pty.row(4).starts_with(" Directory of C:\\")) << pty.dump();
  EXPECT_EQ(trim_right(pty.row(10)), "Press any key to continue . . .") << pty.dump();
  EXPECT_TRUE(pty.scrollback().empty()) << pty.dump();
  pty.send("x");
  ASSERT_TRUE(pty.wait_for_text("bytes free")) << pty.dump();
  expect_ends_with_user_modes(pty);
}

// HELP at a terminal pauses as MORE does, the heading on the first screen.
TEST(InterpreterTerminalTest, HelpPagesAtTheTerminal) {
  PtyScreen pty(10, 80);
  test_support::TempDir root{"help"};
  start_command_com(pty, "help", root.path());
  ASSERT_TRUE(pty.wait_for_text("-- More --")) << pty.dump();
  ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
  EXPECT_TRUE(pty.row(1).starts_with("For more on a command")) << pty.dump();
  EXPECT_EQ(trim_right(pty.row(10)), "-- More --") << pty.dump();
  const auto prompts = [&] {
    std::size_t count = 0;
    for (std::size_t at = 0; (at = pty.transcript().find("-- More --", at)) != std::string::npos;
         ++at) {
      ++count;
    }
    return count;
  };
  // Each key shows the next screenful, up to the end of the list.
  for (std::size_t seen = 1; seen < 10 && !pty.ended(); ++seen) {
    pty.send(" ");
    ASSERT_TRUE(pty.wait_until([&] { return pty.ended() || prompts() > seen; })) << pty.dump();
    if (!pty.ended()) {
      ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
    }
  }
  expect_ends_with_user_modes(pty);
  EXPECT_NE(pty.transcript().find("VOL      "), std::string::npos) << pty.transcript();
}

TEST(InterpreterTerminalTest, DelOfADirectoryAsksAtTheTerminal) {
  for (const char* answer : {"n", "y"}) {
    SCOPED_TRACE(answer);
    PtyScreen pty(25, 80);
    test_support::TempDir root{"asked"};
    fs::create_directory(root.path() / "sub");
    test_support::write_file(root.path() / "sub" / "a.txt", "x");
    start_command_com(pty, "del sub", root.path());
    ASSERT_TRUE(pty.wait_for_text("Are you sure (Y/N)?")) << pty.dump();
    ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
    pty.send(std::string(answer) + "\r");
    expect_ends_with_user_modes(pty);
    EXPECT_NE(pty.transcript().find("All files in directory will be deleted!\r\r\n"),
              std::string::npos);
    EXPECT_TRUE(fs::is_directory(root.path() / "sub"));
    EXPECT_EQ(fs::exists(root.path() / "sub" / "a.txt"), std::string(answer) == "n");
  }
}

// MORE stops after each screenful, the rows less one, whether it reads a file or a pipe, and
// goes on at one key.
TEST(InterpreterTerminalTest, MorePagesAtTheTerminal) {
  for (const char* line : {"more lines.txt", "type lines.txt | more"}) {
    SCOPED_TRACE(line);
    PtyScreen pty(6, 80);
    test_support::TempDir root{"more"};
    std::string text;
    for (int i = 1; i <= 12; ++i) text += "line " + std::to_string(i) + "\r\n";
    test_support::write_file(root.path() / "lines.txt", text);
    start_command_com(pty, line, root.path());
    const auto prompts = [&] {
      std::size_t count = 0;
      for (std::size_t at = 0; (at = pty.transcript().find("-- More --", at)) != std::string::npos;
           ++at) {
        ++count;
      }
      return count;
    };
    for (std::size_t page = 1; page <= 2; ++page) {
      ASSERT_TRUE(pty.wait_until([&] { return prompts() == page; })) << pty.dump();
      ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
      EXPECT_EQ(trim_right(pty.row(5)), "line " + std::to_string(5 * page)) << pty.dump();
      EXPECT_EQ(trim_right(pty.row(6)), "-- More --") << pty.dump();
      pty.send(" ");
    }
    expect_ends_with_user_modes(pty);
    EXPECT_NE(pty.transcript().find("line 12"), std::string::npos) << pty.transcript();
    // Each prompt is blanked out before the next screenful.
    EXPECT_EQ(pty.dump().find("-- More --"), std::string::npos) << pty.dump();
  }
}

// Rows are counted at the terminal's width: lines of 50 columns take two rows each of a
// terminal 40 wide, so after four of them a fifth would push the prompt off the nine rows.
TEST(InterpreterTerminalTest, MoreCountsTheRowsOfLinesWiderThanTheTerminal) {
  PtyScreen pty(10, 40);
  test_support::TempDir root{"narrow"};
  std::string text;
  for (int i = 1; i <= 6; ++i) text += "wide " + std::to_string(i) + std::string(44, 'x') + "\r\n";
  test_support::write_file(root.path() / "wide.txt", text);
  start_command_com(pty, "more wide.txt", root.path());
  ASSERT_TRUE(pty.wait_for_text("-- More --")) << pty.dump();
  ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
  EXPECT_TRUE(pty.row(1).starts_with("wide 1")) << pty.dump();
  EXPECT_TRUE(pty.row(7).starts_with("wide 4")) << pty.dump();
  EXPECT_EQ(trim_right(pty.row(9)), "-- More --") << pty.dump();
  EXPECT_EQ(pty.transcript().find("wide 5"), std::string::npos) << pty.transcript();
  pty.send(" ");
  ASSERT_TRUE(pty.wait_for_text("wide 6")) << pty.dump();
  expect_ends_with_user_modes(pty);
}

// COPY asks before it replaces a file: No keeps it, Yes replaces it, All replaces it and every
// later one without asking again.
TEST(InterpreterTerminalTest, CopyAsksBeforeItReplacesAFile) {
  const struct {
    const char* line;
    const char* answer;
    bool replaced;
  } cases[] = {
      {"copy new\\a.txt", "n", false},
      {"copy new\\a.txt", "Y", true},
      {"copy new\\*.txt", "a", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " " + c.answer);
    PtyScreen pty(25, 80);
    test_support::TempDir root{"overwrite"};
    fs::create_directory(root.path() / "new");
    for (const char* name : {"a.txt", "b.txt"}) {
      test_support::write_file(root.path() / name, "old");
      test_support::write_file(root.path() / "new" / name, "new");
    }
    start_command_com(pty, c.line, root.path());
    ASSERT_TRUE(pty.wait_for_text(".TXT (Yes/No/All)?")) << pty.dump();
    ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
    EXPECT_NE(pty.transcript().find("Overwrite C:\\"), std::string::npos) << pty.transcript();
    pty.send(std::string(c.answer) + "\r");
    expect_ends_with_user_modes(pty);
    const std::string& shown = pty.transcript();
    EXPECT_EQ(shown.find("(Yes/No/All)?"), shown.rfind("(Yes/No/All)?")) << shown;
    EXPECT_EQ(test_support::read_file(root.path() / "a.txt"), c.replaced ? "new" : "old");
    const bool all = std::string(c.answer) == "a";
    EXPECT_EQ(test_support::read_file(root.path() / "b.txt"), all ? "new" : "old");
  }
}

// With /C, as the utilities run it, Ctrl-C ends the interpreter by SIGINT, whether it waits for
// a key or an answer or writes more than the terminal takes, and the terminal is left in the
// user's modes.
TEST(InterpreterTerminalTest, CtrlCEndsARunOfOneCommandLine) {
  test_support::TempDir root{"ended"};
  test_support::write_file(root.path() / "a.txt", "a");
  test_support::write_file(root.path() / "b.txt", "b");
  std::string big;
  for (int i = 0; i < 100000; ++i) big += "line " + std::to_string(100000 + i) + "\r\n";
  test_support::write_file(root.path() / "big.txt", big);
  const struct {
    const char* line;
    const char* shown;  // "" for output that blocks the writer
  } cases[] = {
      {"copy a.txt b.txt", "(Yes/No/All)?"},
      {"type big.txt | more", "-- More --"},
      {"type big.txt", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    PtyScreen pty(25, 80);
    start_command_com(pty, c.line, root.path());
    if (*c.shown != '\0') {
      ASSERT_TRUE(pty.wait_for_text(c.shown)) << pty.dump();
      ASSERT_TRUE(pty.wait_for_keys()) << pty.dump();
    } else {
      ASSERT_TRUE(pty.wait_blocked_writing()) << pty.dump();
    }
    pty.send("\x03");
    const std::optional<int> status = pty.wait_exit();
    ASSERT_TRUE(status && WIFSIGNALED(*status)) << pty.dump();
    EXPECT_EQ(WTERMSIG(*status), SIGINT);
    const termios left = pty.modes();
    EXPECT_NE(left.c_lflag & ECHO, 0u) << "echo left off";
    EXPECT_NE(left.c_lflag & ICANON, 0u) << "line editing left off";
    EXPECT_EQ(test_support::read_file(root.path() / "b.txt"), "b");
  }
}

}  // namespace
}  // namespace terminal_test
