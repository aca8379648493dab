// A utility takes no operands: asked for help or its version it only prints, and a wrong
// argument is refused in GNU's words before anything is listed, written or removed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/version.h"
#include "tests/e2e/tree_run.h"

namespace e2e {
namespace {

enum class Out { kNothing, kHelp, kVersion };

struct ArgumentsCase {
  std::vector<std::string> arguments;
  Out out;
  std::string complaint;  // the first line on standard error after "PROGRAM: "
  int status;
};

const ArgumentsCase kCases[] = {
    {{"--help"}, Out::kHelp, "", 0},
    {{"-h"}, Out::kHelp, "", 0},
    {{"/?"}, Out::kHelp, "", 0},
    {{"--he"}, Out::kHelp, "", 0},
    {{"-nh"}, Out::kHelp, "", 0},
    {{"-x", "somedir", "--help"}, Out::kHelp, "", 0},
    {{"--version"}, Out::kVersion, "", 0},
    {{"somedir", "--vers"}, Out::kVersion, "", 0},
    {{"--dry", "-x"}, Out::kNothing, "invalid option -- 'x'", 2},
    {{"-nx"}, Out::kNothing, "invalid option -- 'x'", 2},
    {{"--verbose"}, Out::kNothing, "unrecognized option '--verbose'", 2},
    {{"--dry-run=no"}, Out::kNothing, "option '--dry-run' doesn't allow an argument", 2},
    {{"somedir"}, Out::kNothing, "unexpected operand 'somedir'", 2},
    {{"-n", "--", "-n"}, Out::kNothing, "unexpected operand '-n'", 2},
    {{"-n", "EMPTY"}, Out::kNothing, "unexpected operand 'EMPTY'", 2},
};

std::string shown(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& arg : arguments) line += " [" + arg + "]";
  return line;
}

TEST(ArgumentsTest, EachLineOnlyPrintsItsAnswer) {
  for (const std::string program : {"kestovan", "mireldon"}) {
    TreeRun tree;
    tree.wrap_interpreter();
    fs::create_directory(tree.root() / "EMPTY");
    fs::create_directory(tree.root() / "somedir");
    write_file(tree.root() / "site.nfo", "info\r\n");
    write_file(tree.root() / "kestovan.log", "old log\r\n");
    const std::string before = snapshot(tree.root());
    const std::string help = tree.run_with_arguments(program, {"--help"}).output;
    ASSERT_EQ(help.rfind("Usage: " + program + " [OPTION]...\n", 0), 0u) << help;
    for (const char* option : {"  -n, --dry-run  ", "  -h, --help     ", "      --version  "}) {
      EXPECT_NE(help.find(option), std::string::npos) << program << " --help lacks " << option;
    }

    for (const ArgumentsCase& c : kCases) {
      const std::string what = program + shown(c.arguments);
      const RunResult run = tree.run_with_arguments(program, c.arguments);
      EXPECT_EQ(run.status, c.status) << what;
      const std::string out = c.out == Out::kHelp      ? help
                              : c.out == Out::kVersion ? platform::version_text(program)
                                                       : "";
      EXPECT_EQ(run.output, out) << what;
      EXPECT_EQ(run.errors, c.complaint.empty() ? ""
                                                : program + ": " + c.complaint + "\nTry '" +
                                                      program + " --help' for more information.\n")
          << what;
      EXPECT_EQ(snapshot(tree.root()), before) << what;
      EXPECT_FALSE(fs::exists(tree.base() / "commands.txt")) << what << " started the interpreter";
    }
  }
}

}  // namespace
}  // namespace e2e
