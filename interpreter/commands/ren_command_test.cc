// REN, run by the interpreter against a scratch tree, with the tree checked afterwards.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/interpreter.h"
#include "tests/support/command_scene.h"

namespace interpreter {
namespace {

using test_support::CommandScene;
using test_support::run_cases;

TEST(RenCommandTest, Ren) {
  const std::string taken = "Duplicate file name or file not found\r\n";
  run_cases({
      {"ren a.txt z.txt", "", "", {{"tree/z.txt", "A"}, {"tree/a.txt", std::nullopt}}},
      {"rename *.txt *.old",
       "",
       "",
       {{"tree/a.old", "A"},
        {"tree/b.old", "B"},
        {"tree/link.old", ""},  // still the link, to the a.txt that is gone
        {"tree/ro.old", "R"},
        {"tree/pipe.txt", ""},
        {"tree/SUB/x.txt", "X"}}},
      {"ren c.doc ?x.*", "", "", {{"tree/cx.doc", "C"}, {"tree/c.doc", std::nullopt}}},
      {"ren SUB\\x.txt y.txt", "", "", {{"tree/SUB/y.txt", "X"}, {"tree/y.txt", std::nullopt}}},
      {"ren a.txt b.txt", "", taken, {{"tree/a.txt", "A"}, {"tree/b.txt", "B"}}},
      {"ren a.txt A.TXT", "", taken, {{"tree/a.txt", "A"}}},
      {"ren nosuch.txt x.txt", "", taken, {{"tree/x.txt", std::nullopt}}},
      // A name without wildcards is that name only, not the name with any extension.
      {"ren a z.txt", "", taken, {{"tree/a.txt", "A"}, {"tree/z.txt", std::nullopt}}},
      {"ren SUB NEW", "", taken, {{"tree/SUB/x.txt", "X"}, {"tree/new", std::nullopt}}},
      {"ren pipe.txt p.txt",
       "",
       "Access denied\r\n",
       {{"tree/pipe.txt", ""}, {"tree/p.txt", std::nullopt}}},
      {"ren a.txt *.+", "", taken, {{"tree/a.txt", "A"}}},
      {"ren a.txt SUB\\z.txt", "", "Invalid parameter\r\n", {{"tree/a.txt", "A"}}},
      {"ren a.txt", "", "Required parameter missing\r\n", {{"tree/a.txt", "A"}}},
      // A wrong switch is named before a missing word.
      {"ren /x", "", "Invalid switch - /x\r\n", {}},
  });
}

// A pattern is applied to each host name, so long names and spellings stay; a name whose
// DOS name or host name is taken is refused and left as it was.
TEST(RenCommandTest, RenWithWildcardsKeepsHostNames) {
  CommandScene scene;
  scene.tree.make_file("tree/My Document.txt", "M");
  scene.tree.make_file("tree/UPPER.TXT", "U");
  scene.tree.make_file("tree/Mixed.Doc", "D");
  scene.run({"ren *.txt *.old"});
  scene.run({"ren m*.doc *.?x"});
  EXPECT_EQ(scene.streams.err, "");
  for (const auto& [rel, contents] :
       std::vector<std::pair<std::string, std::string>>{{"tree/My Document.old", "M"},
                                                        {"tree/UPPER.old", "U"},
                                                        {"tree/a.old", "A"},
                                                        {"tree/ro.old", "R"},
                                                        {"tree/Mixed.Dx", "D"},
                                                        {"tree/c.doc", "C"}}) {
    EXPECT_EQ(scene.tree.read(rel), contents) << rel;
  }
  EXPECT_FALSE(scene.tree.exists("tree/My Document.txt"));
  EXPECT_FALSE(scene.tree.exists("tree/UPPER.TXT"));

  scene.tree.make_file("tree/upper.new", "N");
  scene.tree.make_file("tree/My Document.new", "N");
  scene.run({"ren *.old *.new"});
  const std::string taken = "Duplicate file name or file not found\r\n";
  EXPECT_EQ(scene.streams.err, taken + taken);
  EXPECT_EQ(scene.tree.read("tree/UPPER.old"), "U");
  EXPECT_EQ(scene.tree.read("tree/upper.new"), "N");
  EXPECT_EQ(scene.tree.read("tree/My Document.old"), "M");
  EXPECT_EQ(scene.tree.read("tree/My Document.new"), "N");
  EXPECT_EQ(scene.tree.read("tree/a.new"), "A");
}

}  // namespace
}  // namespace interpreter
