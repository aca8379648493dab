// The interpreter typed at in a terminal: the pause of DIR /P takes one key as it is pressed,
// and DEL of a directory's name asks before it empties it.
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
  ASSERT_TRUE(pty.wait_blocked_reading()) << pty.dump();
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

TEST(InterpreterTerminalTest, DelOfADirectoryAsksAtTheTerminal) {
  for (const char* answer : {"n", "y"}) {
    SCOPED_TRACE(answer);
    PtyScreen pty(25, 80);
    test_support::TempDir root{"asked"};
    fs::create_directory(root.path() / "sub");
    test_support::write_file(root.path() / "sub" / "a.txt", "x");
    start_command_com(pty, "del sub", root.path());
    ASSERT_TRUE(pty.wait_for_text("Are you sure (Y/N)?")) << pty.dump();
    ASSERT_TRUE(pty.wait_blocked_reading()) << pty.dump();
    pty.send(std::string(answer) + "\r");
    expect_ends_with_user_modes(pty);
    EXPECT_NE(pty.transcript().find("All files in directory will be deleted!\r\r\n"),
              std::string::npos);
    EXPECT_TRUE(fs::is_directory(root.path() / "sub"));
    EXPECT_EQ(fs::exists(root.path() / "sub" / "a.txt"), std::string(answer) == "n");
  }
}

}  // namespace
}  // namespace terminal_test
