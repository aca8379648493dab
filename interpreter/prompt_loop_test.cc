/*
 * Feeds whole scripts of command lines to the prompt loop and compares all that was written,
 * prompts and command output together.
 */
#include "interpreter/prompt_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/cwd_guard.h"
#include "tests/support/recording_streams.h"
#include "tests/support/test_tree.h"

namespace interpreter {
namespace {

using test_support::TestTree;

// Runs the loop on `text` as standard input, from the directory `tree`.
std::string run_loop(const TestTree& tree, const std::string& text) {
  RecordingStreams streams;
  ScriptedInput input(text);
  Interpreter interp(tree.dos_dir(), &streams, &input);
  run_prompt_loop(&input, &interp, &streams);
  // Errors come last, so an unexpected message breaks the comparison.
  return streams.out + streams.err;
}

TEST(PromptLoopTest, PromptsRunsAndStopsAtExit) {
  test_support::CwdGuard guard;
  TestTree tree;
  tree.make_dir("GAMES");
  const std::string top = tree.dos_dir().dos;
  // The "cd" after " exit " leaves no trace: the loop ends with a line end after the prompt that
  // EXIT was read at.
  EXPECT_EQ(run_loop(tree, "cd GAMES\r\ncd\n exit \ncd\n"),
            top + ">" + top + "\\GAMES>" + top + "\\GAMES\r\n" + top + "\\GAMES>\r\n");
}

TEST(PromptLoopTest, EndOfInputEndsWithoutALineEnd) {
  test_support::CwdGuard guard;
  TestTree tree;
  const std::string top = tree.dos_dir().dos;
  // The unended "cd" still runs; the next prompt then meets the end of the input.
  EXPECT_EQ(run_loop(tree, "cd"), top + ">" + top + "\r\n" + top + ">\r\n");
}

}  // namespace
}  // namespace interpreter
