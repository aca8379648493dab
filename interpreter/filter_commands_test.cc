// Pipes, "<" and the filters MORE, FIND and SORT, run by the interpreter against a scratch tree.
#include "interpreter/filter_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/interpreter.h"
#include "tests/support/command_scene.h"

namespace interpreter {
namespace {

using test_support::CommandCase;
using test_support::CommandScene;

// tree/ words.txt, short.txt (text ending at a Ctrl-Z), SUB/ (x.txt)
void lay_out_text_tree(const test_support::TestTree& tree) {
  tree.make_dir("tree");
  tree.make_file("tree/words.txt", "pear\r\nApple\r\nfig tree\r\napple pie\r\nbanana\r\n");
  tree.make_file("tree/short.txt", std::string("one\ntwo") + '\x1a' + "\nthree\n");
  tree.make_dir("tree/SUB");
  tree.make_file("tree/SUB/x.txt", "x\r\n");
}

// A case's standard input, for the filters that read it.
struct FilterCase {
  std::string line;
  std::string out;
  std::string err = "";
  std::string input = "";
};

void run_cases(const std::vector<FilterCase>& cases) {
  std::vector<CommandCase> commands;
  for (const FilterCase& c : cases) commands.push_back({c.line, c.out, c.err, {}, c.input});
  test_support::run_command_cases(commands, test_support::LineOrder::kAsWritten, lay_out_text_tree);
}

TEST(FilterCommandsTest, Find) {
  const std::string format = "FIND: Parameter format not correct\r\n";
  // A line cut off by Ctrl-Z still counts: "banana", "na", Ctrl-Z gives 2, and the "banana" after
  // it is not read.
  run_cases({
      {"find \"apple\" words.txt", "\r\n---------- WORDS.TXT\r\napple pie\r\n"},
      {"find /i \"APPLE\" words.txt", "\r\n---------- WORDS.TXT\r\nApple\r\napple pie\r\n"},
      {"find /v /n \"a\" words.txt", "\r\n---------- WORDS.TXT\r\n[2]Apple\r\n[3]fig tree\r\n"},
      {"find \"e\" words.txt /c", "\r\n---------- WORDS.TXT: 4\r\n"},
      {"find \"x\" sub\\x.txt words.txt",
       "\r\n---------- SUB\\X.TXT\r\nx\r\n\r\n---------- WORDS.TXT\r\n"},
      {"find \"o\" short.txt", "\r\n---------- SHORT.TXT\r\none\r\ntwo\r\n"},
      {"find \"a\" nosuch.txt words.txt",
       "\r\n---------- WORDS.TXT\r\npear\r\napple pie\r\nbanana\r\n",
       "File not found - nosuch.txt\r\n"},
      {"find \"na\"", "banana\r\n", "", "pear\nbanana\n"},
      {"find /c \"na\"", "2\r\n", "", "banana\nna\x1a\nbanana\n"},
      {"find \"say \"\"hi\"\"\"", "he'd say \"hi\" now\r\n", "", "he'd say \"hi\" now\nhi\n"},
      // The empty string is in no line, so /V shows them all.
      {"find /v \"\"", "a\r\nb\r\n", "", "a\nb\n"},
      {"find apple words.txt", "", format},
      {"find", "", format},
      {"find \"apple", "", format},
      {"find /x \"a\" words.txt", "", "FIND: Invalid switch\r\n"},
      {"find /vc \"a\" words.txt", "", "FIND: Invalid switch\r\n"},
  });
}

// /+2 compares "ear", "pple", "ig tree", "pple pie" and "anana", hence banana, pear, fig tree,
// Apple, apple pie. A line shorter than the column has an empty key: under /+3 x, ab and bb tie,
// keep their input order and come before zzc, whose key is "c".
TEST(FilterCommandsTest, Sort) {
  run_cases({
      {"sort words.txt", "Apple\r\napple pie\r\nbanana\r\nfig tree\r\npear\r\n"},
      {"sort /r < words.txt", "pear\r\nfig tree\r\nbanana\r\napple pie\r\nApple\r\n"},
      {"sort /+2 words.txt", "banana\r\npear\r\nfig tree\r\nApple\r\napple pie\r\n"},
      {"sort", "a\r\nB\r\nb\r\nc\r\n", "", "c\nB\na\nb\n"},
      {"sort /+3", "x\r\nab\r\nbb\r\nzzc\r\n", "", "zzc\nx\nab\nbb\n"},
      {"sort /x", "", "Invalid switch - /x\r\n"},
      {"sort /+0", "", "Invalid switch - /+0\r\n"},
      {"sort a.txt b.txt", "", "Too many parameters - b.txt\r\n"},
      {"sort nosuch.txt", "", "File not found - nosuch.txt\r\n"},
  });
}

TEST(FilterCommandsTest, MoreAwayFromAScreenPassesTheTextThrough) {
  run_cases({
      {"more words.txt", "pear\r\nApple\r\nfig tree\r\napple pie\r\nbanana\r\n"},
      {"more < short.txt", "one\r\ntwo\r\n"},
      {"more", "typed\r\n", "", "typed\n\x1a\nafter\n"},
      {"more nosuch.txt", "", "File not found - nosuch.txt\r\n"},
  });
}

TEST(FilterCommandsTest, PipesAndInputRedirection) {
  run_cases({
      {"type words.txt | find \"apple\"", "apple pie\r\n"},
      {"type words.txt | sort | find /n \"p\"", "[1]Apple\r\n[2]apple pie\r\n[5]pear\r\n"},
      {"dir /b | sort /r", "WORDS.TXT\r\nSUB\r\nSHORT.TXT\r\n"},
      {"echo hello|find \"ell\"", "hello\r\n"},
      {"find \"a\" < words.txt | find /c \"p\"", "2\r\n"},
      {"sort < nosuch.txt", "", "File not found\r\n"},
      {"sort < SUB", "", "Access denied\r\n"},
      {"dir |", "", "Syntax error\r\n"},
      {"| sort", "", "Syntax error\r\n"},
      {"sort <", "", "Syntax error\r\n"},
      // Errors go straight to standard error; only the output passes on.
      {"type nosuch.txt | sort", "", "File not found - nosuch.txt\r\n"},
      {"bogus | sort", "", "Bad command or file name\r\n"},
  });
}

TEST(FilterCommandsTest, OutputRedirectionInAPipelineAndNoTemporaryFiles) {
  CommandScene scene(lay_out_text_tree);
  scene.run({"type words.txt | sort > sorted.txt"});
  scene.run({"type words.txt > copy.txt | find /c \"a\""});
  EXPECT_EQ(scene.tree.read("tree/sorted.txt"),
            "Apple\r\napple pie\r\nbanana\r\nfig tree\r\npear\r\n");
  EXPECT_EQ(scene.tree.read("tree/copy.txt"), scene.tree.read("tree/words.txt"));
  EXPECT_EQ(scene.streams.out, "0\r\n");
  EXPECT_EQ(scene.streams.err, "");
  scene.run({"dir /b /a /on"});
  EXPECT_EQ(scene.streams.out, "0\r\nCOPY.TXT\r\nSHORT.TXT\r\nSORTED.TXT\r\nSUB\r\nWORDS.TXT\r\n");
}

// On the screen of a terminal the user types at, MORE waits for a key after each screenful:
// the rows less one, a line of more than 80 columns taking two.
TEST(FilterCommandsTest, MorePagesOnlyOnTheScreenOfATerminal) {
  CommandScene scene(lay_out_text_tree);
  std::string text;
  for (int i = 1; i <= 5; ++i) text += "line " + std::to_string(i) + "\r\n";
  text += std::string(81, 'w') + "\r\nlast\r\n";
  scene.tree.make_file("tree/long.txt", text);
  const Surroundings terminal{.stdin_is_console = true, .stdout_is_console = true};
  scene.streams.screen = {4, 80};
  scene.run({"more long.txt"}, "kk", terminal);
  const std::string prompt = "-- More --\r          \r";
  EXPECT_EQ(scene.streams.out, "line 1\r\nline 2\r\nline 3\r\n" + prompt + "line 4\r\nline 5\r\n" +
                                   prompt + std::string(81, 'w') + "\r\nlast\r\n");
  // Without keys left the rest goes out at once.
  scene.streams.out.clear();
  scene.run({"type long.txt | more"}, "", terminal);
  EXPECT_EQ(scene.streams.out, "line 1\r\nline 2\r\nline 3\r\n" + prompt + "line 4\r\nline 5\r\n" +
                                   std::string(81, 'w') + "\r\nlast\r\n");
  scene.streams.out.clear();
  scene.run({"more long.txt > out.txt"}, "", terminal);
  EXPECT_EQ(scene.tree.read("tree/out.txt"), text);
}

// The keys of a pause come from the user's own input, not from the pipe that feeds the
// command: with none left, DIR /P goes on without pausing again.
TEST(FilterCommandsTest, PausesTakeTheirKeysFromTheUsersInput) {
  CommandScene scene(lay_out_text_tree);
  const Surroundings terminal{.stdin_is_console = true, .stdout_is_console = true};
  scene.streams.screen = {4, 80};
  scene.run({"type words.txt | dir /p"}, "", terminal);
  std::size_t pauses = 0;
  for (std::size_t at = 0; (at = scene.streams.out.find("Press any key", at)) != std::string::npos;
       ++at) {
    ++pauses;
  }
  EXPECT_EQ(pauses, 1u) << scene.streams.out;
}

}  // namespace
}  // namespace interpreter
