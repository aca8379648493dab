// MORE, run by the interpreter against a scratch tree.
#include "interpreter/text/more_command.h"

#include <gtest/gtest.h>

#include <string>

#include "interpreter/interpreter.h"
#include "tests/support/command_scene.h"

namespace interpreter {
namespace {

using test_support::CommandScene;
using test_support::lay_out_text_tree;
using test_support::run_text_cases;

TEST(MoreCommandTest, MoreAwayFromAScreenPassesTheTextThrough) {
  run_text_cases({
      {"more words.txt", "pear\r\nApple\r\nfig tree\r\napple pie\r\nbanana\r\n"},
      {"more < short.txt", "one\r\ntwo\r\n"},
      {"more", "typed\r\n", "", "typed\n\x1a\nafter\n"},
      {"more nosuch.txt", "", "File not found - nosuch.txt\r\n"},
  });
}

// On the screen of a terminal the user types at, MORE waits for a key after each screenful:
// the rows less one, a line of more than 80 columns taking two.
TEST(MoreCommandTest, MorePagesOnlyOnTheScreenOfATerminal) {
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

}  // namespace
}  // namespace interpreter
