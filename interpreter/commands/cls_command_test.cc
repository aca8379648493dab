// CLS, run by the interpreter.
#include <gtest/gtest.h>

#include <string>

#include "interpreter/interpreter.h"
#include "tests/support/recording_streams.h"
#include "tests/support/test_tree.h"

namespace interpreter {
namespace {

using test_support::TestTree;

// CLS writes its escape sequence only to a screen that takes it.
TEST(ClsCommandTest, ClsClearsOnlyAScreenThatTakesEscapes) {
  // The first row is the one that clears: ESC[H homes the cursor and ESC[2J erases the screen. The
  // others take away one condition at a time, by redirecting the output, by dropping the escape or
  // console setting, or by adding an argument.
  const struct {
    Surroundings surroundings;
    std::string line;
    std::string out;
  } cases[] = {
      {{.stdout_is_console = true, .terminal_takes_escapes = true}, "cls", "\x1b[H\x1b[2J"},
      {{.stdout_is_console = true, .terminal_takes_escapes = true}, "cls > nul", ""},
      {{.stdout_is_console = true, .terminal_takes_escapes = true}, "cls > out.txt", ""},
      {{.stdout_is_console = true}, "cls", ""},
      {{}, "cls", ""},
      {{.stdout_is_console = true, .terminal_takes_escapes = true}, "cls x", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    RecordingStreams streams;
    TestTree tree;
    Interpreter interp(tree.dos_dir(), &streams, nullptr, c.surroundings);
    interp.run(c.line);
    EXPECT_EQ(streams.out, c.out);
    if (c.line == "cls > out.txt") {
      EXPECT_EQ(tree.read("out.txt"), "");
    }
    // The extra word is refused before the screen is considered, so "cls x" gives an error and no
    // escape sequence.
    EXPECT_EQ(streams.err, c.line == "cls x" ? "Too many parameters - x\r\n" : "");
  }
}

}  // namespace
}  // namespace interpreter
