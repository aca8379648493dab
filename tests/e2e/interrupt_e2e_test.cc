// A Ctrl-C that ends a command ends the whole run, as the user asked.
#include <signal.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/tree_run.h"

namespace e2e {
namespace {

// The interpreter ends by SIGINT, as on Ctrl-C, when it is asked for the second probe listing.
constexpr char kInterruptSecondProbe[] =
    "if [ \"$2\" = 'dir > dirtemp.tmp' ]; then\n"
    "  echo >> \"$ROOT/../probes\"\n"
    "  if [ \"$(wc -l < \"$ROOT/../probes\")\" -eq 2 ]; then kill -INT $$; fi\n"
    "fi";

TEST(InterruptTest, SweepEndsByTheInterruptOfItsSecondProbe) {
  TreeRun tree;
  tree.wrap_interpreter(kInterruptSecondProbe);
  for (const char* name : {"A", "B", "C"}) fs::create_directory(tree.root() / name);
  const std::vector<std::string> names = subdirectories_in_listing_order(tree.root());
  const std::string first = names[0];
  const std::string second = names[1];
  const std::string removal = first + "  is an empty dir...deleting\r\n";

  RunResult run = tree.run("kestovan");
  EXPECT_EQ(run.signal, SIGINT);
  EXPECT_EQ(run.output, "root directory:\r\n" + tree.root_dos_path() + "\r\nFile not found\r\n" +
                            "checking dir: " + first + " \r\n" + removal +
                            "checking dir: " + second + " \r\n");
  // Nothing ran after the interrupted command.
  EXPECT_EQ(tree.recorded_commands(),
            (std::vector<std::string>{"cd", "dir *. > filelist.lst", "del kestovan.log",
                                      "cd " + first + " ", "dir > dirtemp.tmp", "del dirtemp.tmp",
                                      "cd..", "cd " + second + " "}));
  fs::remove(tree.root() / "filelist.lst");
  // The second probe file, made before its listing, is deleted by the run as it ends.
  EXPECT_EQ(snapshot(tree.root()),
            names[1] + "/\n" + names[2] + "/\nkestovan.log = " + removal + "\n");
}

}  // namespace
}  // namespace e2e
