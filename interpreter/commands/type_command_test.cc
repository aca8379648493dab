// TYPE, run by the interpreter against a scratch tree, with the tree checked afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/interpreter.h"
#include "tests/support/command_scene.h"

namespace interpreter {
namespace {

using test_support::CommandScene;
using test_support::run_cases;

// The expected "A" has no line end, as TYPE adds none of its own. With "> out.txt" the text lands
// in the file and standard output stays empty.
TEST(TypeCommandTest, TypeAndVol) {
  run_cases({
      {"type a.txt", "A", "", {}},
      {"type link.txt", "A", "", {}},
      {"type SUB\\x.txt", "X", "", {}},
      {"type a.txt > out.txt", "", "", {{"tree/out.txt", "A"}}},
      {"type nosuch.txt", "", "File not found - nosuch.txt\r\n", {}},
      {"type *.txt", "", "Invalid filename or file not found\r\n", {}},
      {"type SUB", "", "Access denied\r\n", {}},
      {"type pipe.txt", "", "Access denied\r\n", {}},
      {"type", "", "Required parameter missing\r\n", {}},
  });
}

// Output must stop right after "two": neither the Ctrl-Z (0x1A) nor the text behind it is written,
// and the unfinished last line gets no line end.
TEST(TypeCommandTest, TypeStopsAtTheEndOfText) {
  CommandScene scene;
  scene.tree.make_file("tree/t.txt", std::string("one\r\ntwo") + '\x1a' + " after the end");
  scene.run({"type t.txt"});
  EXPECT_EQ(scene.streams.out, "one\r\ntwo");
}

}  // namespace
}  // namespace interpreter
