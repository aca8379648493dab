#include "interpreter/prompt_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "interpreter/recording_streams.h"
#include "interpreter/test_tree.h"
#include "tests/support/cwd_guard.h"

namespace interpreter {
namespace {

// Runs the loop on `input` fed through a pipe, from the directory `tree`.
std::string run_loop(const TestTree& tree, const std::string& input) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(fds[1]);
  RecordingStreams streams;
  Interpreter interp(tree.dos_dir(), &streams);
  run_prompt_loop(fds[0], &interp, &streams);
  close(fds[0]);
  return streams.out + streams.err;
}

TEST(PromptLoopTest, PromptsRunsAndStopsAtExit) {
  test_support::CwdGuard guard;
  TestTree tree;
  tree.make_dir("GAMES");
  const std::string top = tree.dos_dir().dos;
  EXPECT_EQ(run_loop(tree, "cd GAMES\r\ncd\n exit \ncd\n"),
            top + ">" + top + "\\GAMES>" + top + "\\GAMES\r\n" + top + "\\GAMES>\r\n");
}

TEST(PromptLoopTest, EndOfInputEndsWithoutALineEnd) {
  test_support::CwdGuard guard;
  TestTree tree;
  const std::string top = tree.dos_dir().dos;
  EXPECT_EQ(run_loop(tree, "cd"), top + ">" + top + "\r\n" + top + ">\r\n");
}

}  // namespace
}  // namespace interpreter
