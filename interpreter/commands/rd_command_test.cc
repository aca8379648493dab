// MD and RD, run by the interpreter against a scratch tree, with the tree checked afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/interpreter.h"
#include "tests/support/command_scene.h"

namespace interpreter {
namespace {

using test_support::CommandScene;
using test_support::run_cases;

// Each row gives the command, the expected output and error text, then tree paths with the
// contents they must have afterwards; std::nullopt marks a path that must not exist. "SUB\\Deeper"
// is looked up as "deeper" because new host names are in lower case.
TEST(RdCommandTest, MdAndRd) {
  const std::string unable = "Unable to create directory\r\n";
  const std::string refused = "Invalid path, not directory,\r\nor directory not empty\r\n";
  run_cases({
      {"md new", "", "", {{"tree/new", ""}}},
      {"mkdir SUB\\Deeper", "", "", {{"tree/SUB/deeper", ""}}},
      {"md SUB", "", unable, {{"tree/SUB/x.txt", "X"}}},
      {"md a.txt", "", unable, {{"tree/a.txt", "A"}}},
      {"md nosuch\\x", "", unable, {{"tree/nosuch", std::nullopt}}},
      {"md *.x", "", unable, {}},
      {"md", "", "Required parameter missing\r\n", {}},
      {"rd EMPTY", "", "", {{"tree/EMPTY", std::nullopt}}},
      {"rmdir SUB", "", refused, {{"tree/SUB/x.txt", "X"}}},
      {"rd a.txt", "", refused, {{"tree/a.txt", "A"}}},
      {"rd link.txt", "", refused, {{"tree/link.txt", "A"}}},
      {"rd nosuch", "", refused, {}},
      {"rd", "", "Required parameter missing\r\n", {}},
      {"rd .", "", "Attempt to remove current directory - .\r\n", {{"tree", ""}}},
      {"rd ..", "", "Attempt to remove current directory - ..\r\n", {{"tree", ""}}},
  });
}

// The current directory renamed since it was entered is still the current one under its new
// name: RD refuses it.
TEST(RdCommandTest, RdRefusesTheCurrentDirectoryUnderTheNameItWasRenamedTo) {
  // Starts in tree/EMPTY with no commands, and keeps the interpreter so that its current directory
  // outlives the rename made behind its back.
  CommandScene scene;
  Interpreter& interp = scene.run({}, "", {}, "tree/EMPTY");
  std::filesystem::rename(scene.tree.host("tree/EMPTY"), scene.tree.host("tree/moved"));
  interp.run("rd ..\\moved");
  EXPECT_EQ(scene.streams.err, "Attempt to remove current directory - ..\\moved\r\n");
  // The directory is empty, so nothing but the check for the current directory keeps RD from
  // removing it.
  EXPECT_TRUE(scene.tree.exists("tree/moved"));
}

// The link's target is empty, so being a link is the one reason for the refusal. Both are checked
// afterwards, as neither the link nor its target may go.
TEST(RdCommandTest, RdRefusesALinkToAnEmptyDirectory) {
  CommandScene scene;
  scene.tree.make_link("tree/dirlink", "EMPTY");
  scene.run({"rd dirlink"});
  EXPECT_EQ(scene.streams.err, "Invalid path, not directory,\r\nor directory not empty\r\n");
  EXPECT_TRUE(scene.tree.exists("tree/dirlink"));
  EXPECT_TRUE(scene.tree.exists("tree/EMPTY"));
}

}  // namespace
}  // namespace interpreter
