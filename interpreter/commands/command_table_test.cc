// The commands of the table that show or change the session (ECHO, VER, CLS, EXIT, SET, PATH,
// PROMPT), HELP over every row, and "/?" after any command, run by the interpreter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interpreter/interpreter.h"
#include "platform/version.h"
#include "tests/support/recording_streams.h"
#include "tests/support/test_tree.h"

namespace interpreter {
namespace {

using test_support::TestTree;

// One session from start to end: the constructor runs the lines, and a test then looks at what was
// written and what became of the tree. The interpreter is declared last because it is built from
// the tree and the streams, which must exist before it and outlive it.
struct SessionRun {
  RecordingStreams streams;
  TestTree tree;
  Interpreter interpreter;

  SessionRun(const std::vector<std::string>& environment, const std::vector<std::string>& lines)
      : interpreter(tree.dos_dir(), &streams, nullptr, {},
                    Variables({environment.begin(), environment.end()})) {
    // Made before the first line runs, so a command that should not have run can be caught by the
    // loss of this file.
    tree.make_file("keep.txt", "kept");
    for (const std::string& line : lines) interpreter.run(line);
  }
};

// The lines of a case share one session, and `out` holds what they wrote together. In the SET case
// LOWER takes over the place and the name of "lower", A disappears because its value is empty, and
// NEW goes to the end with its trailing blank kept.
TEST(CommandTableTest, WriteAndChangeTheSession) {
  const std::vector<std::string> env = {"A=1", "lower=two", "PATH=/usr/bin"};
  const struct {
    std::vector<std::string> lines;
    std::string out;
    std::string err;
  } cases[] = {
      {{"echo hello"}, "hello\r\n", ""},
      {{"ECHO   two  words  "}, "two  words  \r\n", ""},
      {{"echo."}, "\r\n", ""},
      {{"echo.text"}, "text\r\n", ""},
      {{"echo"}, "ECHO is on\r\n", ""},
      {{"echo off", "echo"}, "ECHO is off\r\n", ""},
      {{"echo OFF", "echo On ", "echo"}, "ECHO is on\r\n", ""},
      {{"ver"},
       "\r\nTreetools command.com version " + std::string(platform::kVersion) + "\r\n\r\n",
       ""},
      {{"ver 2"}, "", "Too many parameters - 2\r\n"},
      {{"cls"}, "", ""},
      {{"set"}, "A=1\r\nlower=two\r\nPATH=/usr/bin\r\n", ""},
      {{"set new=x y ", "set LOWER=3", "set a=", "SET"},
       "LOWER=3\r\nPATH=/usr/bin\r\nNEW=x y \r\n",
       ""},
      {{"set nothing"}, "", "Syntax error\r\n"},
      {{"set =x"}, "", "Syntax error\r\n"},
      {{"path"}, "PATH=C:\\USR\\BIN\r\n", ""},
      {{"path c:\\dos;c:\\bin", "path"}, "PATH=C:\\DOS;C:\\BIN\r\n", ""},
      {{"path=x", "path ;", "path"}, "No Path\r\n", ""},
      {{"prompt $p$g", "set"}, "A=1\r\nlower=two\r\nPATH=/usr/bin\r\nPROMPT=$p$g\r\n", ""},
      {{"prompt x", "prompt", "set a=", "set lower=", "set path=", "set"}, "", ""},
      {{"echo hidden > nul", "ver >NUL"}, "", ""},
      {{"help xyzzy"}, "", "Help not available for this command\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.back());
    SessionRun run(env, c.lines);
    EXPECT_EQ(run.streams.out, c.out);
    EXPECT_EQ(run.streams.err, c.err);
    EXPECT_FALSE(run.tree.exists("nul"));
    // Both spellings are looked for, as the host's file names may be case-sensitive.
    EXPECT_FALSE(run.tree.exists("NUL"));
  }
}

TEST(CommandTableTest, ExitEndsTheRunWhateverFollowsTheWord) {
  for (const std::string line : {"exit", "EXIT now", "exit > nul"}) {
    SCOPED_TRACE(line);
    SessionRun run({}, {"echo before", line});
    EXPECT_TRUE(run.interpreter.exit_requested());
    // Both streams are joined to show that EXIT writes to neither; only the earlier ECHO is heard.
    EXPECT_EQ(run.streams.out + run.streams.err, "before\r\n");
  }
  // The word must be the command itself; as an argument of ECHO it is just text.
  EXPECT_FALSE(SessionRun({}, {"echo exit"}).interpreter.exit_requested());
}

// "/?" shows the usage HELP shows and runs nothing: the file stays, the directory is not left.
TEST(CommandTableTest, SlashQuestionMarkShowsTheUsageInsteadOfRunning) {
  // "erase/?" has no blank, so it relies on "/" ending the command word. The DEL, CD, COPY and
  // EXIT rows would leave a visible trace if the command ran.
  const struct {
    std::string line;
    std::string help;
  } cases[] = {
      {"del keep.txt /?", "help del"},
      {"erase/?", "help ERASE"},
      {"dir /w /?", "help dir"},
      {"cd .. /?", "help cd"},
      {"copy keep.txt other.txt /?", "help copy"},
      {"echo /?", "help echo"},
      {"exit /?", "help exit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    SessionRun shown({}, {c.line});
    SessionRun help({}, {c.help});
    EXPECT_EQ(shown.streams.err, "");
    // Without this, two empty outputs would pass the comparison below.
    EXPECT_NE(shown.streams.out, "");
    EXPECT_EQ(shown.streams.out, help.streams.out);
    EXPECT_EQ(shown.tree.read("keep.txt"), "kept");
    EXPECT_FALSE(shown.tree.exists("other.txt"));
    EXPECT_EQ(shown.interpreter.current().dos, shown.tree.dos_dir().dos);
    EXPECT_FALSE(shown.interpreter.exit_requested());
  }
}

// Every usage fits one screen of 80 by 25 and says first what the command does, the line
// that HELP lists.
TEST(CommandTableTest, HelpListsEveryCommandWithItsFirstUsageLine) {
  SessionRun list({}, {"help"});
  EXPECT_EQ(list.streams.err, "");
  // Written out by hand rather than taken from the table, so that a row added or lost shows up as
  // a different line count: 27 words and 2 heading lines make 29.
  const std::vector<std::string> words = {
      "CD",   "CHDIR",  "CLS",   "COPY", "DATE",  "DEL",  "DIR",  "ECHO",   "ERASE",
      "EXIT", "FIND",   "HELP",  "MD",   "MKDIR", "MORE", "PATH", "PROMPT", "RD",
      "REN",  "RENAME", "RMDIR", "SET",  "SORT",  "TIME", "TYPE", "VER",    "VOL"};
  // The heading's two lines, then one line a command.
  EXPECT_EQ(std::count(list.streams.out.begin(), list.streams.out.end(), '\n'),
            static_cast<std::ptrdiff_t>(words.size() + 2));
  for (const std::string& word : words) {
    SCOPED_TRACE(word);
    SessionRun usage({}, {"help " + word});
    const std::string& text = usage.streams.out;
    const std::string first = text.substr(0, text.find("\r\n"));
    // An assertion, because with an empty first line the checks below would say nothing useful
    // about this word.
    ASSERT_FALSE(first.empty());
    std::string listed = word;
    // The name is padded to a column of 9, so the longest words, PROMPT and RENAME, still have
    // three blanks after them.
    listed.resize(9, ' ');
    EXPECT_NE(list.streams.out.find("\r\n" + listed + first + "\r\n"), std::string::npos);
    std::size_t lines = 0;
    // Walks from one line end to the next; adding 2 steps over both the carriage return and the
    // line feed.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      // 79 characters leave the last of the 80 columns free.
      EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
      ++lines;
    }
    // 24 lines leave one of the 25 rows free.
    EXPECT_LE(lines, 24u);
  }
}

}  // namespace
}  // namespace interpreter
