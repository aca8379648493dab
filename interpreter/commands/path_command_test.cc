// PATH, run by the interpreter.
#include <gtest/gtest.h>

#include <string>

#include "interpreter/interpreter.h"
#include "tests/support/recording_streams.h"
#include "tests/support/test_tree.h"

namespace interpreter {
namespace {

using test_support::TestTree;

// The host's PATH shows in DOS's form: each of its directories that has a DOS path (not one
// that is missing, relative or reached through a link), joined by ";".
TEST(PathCommandTest, PathShowsTheHostsDirectoriesInDosForm) {
  TestTree tree;
  tree.make_dir("Long Dir");
  tree.make_dir("bin");
  tree.make_link("linked", "bin");
  const std::string long_dir = tree.dos_dir("Long Dir").dos;
  const std::string bin = tree.dos_dir("bin").dos;
  const struct {
    std::string value;
    std::string shown;
  } cases[] = {
      {tree.host("Long Dir") + ":" + tree.host("bin"), "PATH=" + long_dir + ";" + bin},
      {tree.host("gone") + "::.:" + tree.host("linked") + ":" + tree.host("bin") + "/",
       "PATH=" + bin},
      {"/:" + tree.host("bin"), "PATH=C:\\;" + bin},
      {tree.host("gone"), "No Path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    RecordingStreams streams;
    Interpreter interpreter(tree.dos_dir(), &streams, nullptr, {}, Variables({"PATH=" + c.value}));
    interpreter.run("path");
    EXPECT_EQ(streams.out, c.shown + "\r\n");
    EXPECT_EQ(streams.err, "");
  }
}

}  // namespace
}  // namespace interpreter
