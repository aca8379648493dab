#include "interpreter/prompt/prompt_loop.h"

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
  PlainLineReader reader(&input, &streams);
  run_prompt_loop(&reader, &interp, &streams);
  return streams.out + streams.err;
}

// An empty line comes before each prompt that follows a command, none after a blank line.
TEST(PromptLoopTest, PromptsRunsAndStopsAtExit) {
  test_support::CwdGuard guard;
  TestTree tree;
  tree.make_dir("GAMES");
  const std::string top = tree.dos_dir().dos;
  EXPECT_EQ(run_loop(tree, "cd GAMES\r\n  \ncd\n exit \ncd\n"),
            top + ">\r\n" + top + "\\GAMES>" + top + "\\GAMES>" + top + "\\GAMES\r\n\r\n" + top +
                "\\GAMES>\r\n");
}

TEST(PromptLoopTest, EndOfInputEndsWithoutALineEnd) {
  test_support::CwdGuard guard;
  TestTree tree;
  const std::string top = tree.dos_dir().dos;
  EXPECT_EQ(run_loop(tree, "cd"), top + ">" + top + "\r\n\r\n" + top + ">\r\n");
}

// PROMPT changes the prompt from the next one on; PROMPT alone brings back $P$G. ECHO OFF
// hides the prompt and the empty line before it.
TEST(PromptLoopTest, PromptAndEchoShapeThePrompt) {
  test_support::CwdGuard guard;
  TestTree tree;
  const std::string top = tree.dos_dir().dos;
  EXPECT_EQ(run_loop(tree, "prompt $n$g\nprompt [$p]$_$$ \nprompt\necho off\nver > nul\n"),
            top + ">\r\nC>\r\n[" + top + "]\r\n$ \r\n" + top + ">\r\n");
}

}  // namespace
}  // namespace interpreter
