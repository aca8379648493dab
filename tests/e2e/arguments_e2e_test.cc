// A utility takes no arguments: asked for help or its version it only prints, and any other
// argument is refused before anything is listed, written or removed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/version.h"
#include "tests/e2e/tree_run.h"

namespace e2e {
namespace {

struct ArgumentsCase {
  // Also the suffix of the test's name, so it may hold only letters, digits and underscores and
  // has to be unique.
  const char* what;
  // Needs at least one element: the test reads the first to tell the cases apart and to build the
  // expected complaint.
  std::vector<std::string> arguments;
  int status;
  bool refused;  // the complaint and the usage on standard error
};

class ArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsTest, NothingIsListedWrittenOrRemoved) {
  for (const std::string program : {"kestovan", "mireldon"}) {
    TreeRun tree;
    // Makes a started interpreter leave "commands.txt" in the base folder, which the last check
    // looks for.
    tree.wrap_interpreter();
    // The tree gives both programs work to do: a run that went ahead would remove EMPTY or copy
    // the info file into it, and the snapshot would differ.
    fs::create_directory(tree.root() / "EMPTY");
    // Exists so that the "directory" case names a real subdirectory and is refused all the same.
    fs::create_directory(tree.root() / "somedir");
    write_file(tree.root() / "site.nfo", "info\r\n");
    write_file(tree.root() / "kestovan.log", "old log\r\n");
    // Taken before the help run below, so that run too has to leave the root unchanged.
    const std::string before = snapshot(tree.root());
    const std::string usage = tree.run_with_arguments(program, {"--help"}).output;

    const RunResult run = tree.run_with_arguments(program, GetParam().arguments);
    EXPECT_EQ(run.status, GetParam().status) << program;
    if (GetParam().refused) {
      EXPECT_EQ(run.output, "") << program;
      // The complaint names the first argument: for "-x --help" it is "-x", and the help option
      // after it does not turn the refusal into help.
      EXPECT_EQ(run.errors,
                program + ": unexpected argument \"" + GetParam().arguments[0] + "\"\n" + usage);
    } else if (GetParam().arguments[0] == "--version") {
      EXPECT_EQ(run.output, program + " " + std::string(platform::kVersion) + "\n");
      EXPECT_EQ(run.errors, "") << program;
    } else {
      EXPECT_EQ(run.output, usage) << program;
      // The usage text comes from the program itself, so comparing the two runs can't show that it
      // is right; this checks at least that it begins with the program's own name.
      EXPECT_EQ(run.output.rfind("Usage: " + program + " ", 0), 0u) << run.output;
      EXPECT_EQ(run.errors, "") << program;
    }
    EXPECT_EQ(snapshot(tree.root()), before) << program;
    EXPECT_FALSE(fs::exists(tree.base() / "commands.txt")) << program << " started the interpreter";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ArgumentsTest,
                         testing::Values(ArgumentsCase{"help", {"--help"}, 0, false},
                                         ArgumentsCase{"short_help", {"-h"}, 0, false},
                                         ArgumentsCase{"dos_help", {"/?"}, 0, false},
                                         ArgumentsCase{"version", {"--version"}, 0, false},
                                         ArgumentsCase{"directory", {"somedir"}, 2, true},
                                         ArgumentsCase{"unknown_option", {"--verbose"}, 2, true},
                                         ArgumentsCase{"beside_help", {"-x", "--help"}, 2, true},
                                         ArgumentsCase{"beside_dry_run", {"-x", "-n"}, 2, true}),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

}  // namespace
}  // namespace e2e
