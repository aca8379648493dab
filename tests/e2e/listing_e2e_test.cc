// The walk reads only a top listing that this run's "dir *." wrote, and takes from it only
// names the interpreter could have listed: a planted "filelist.lst" never brings a redirection
// or a path into the steps' command lines, and nothing outside the root directory changes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/report_match.h"
#include "tests/e2e/tree_run.h"

namespace e2e {
namespace {

struct Program {
  const char* name;
  const char* module;
};

const Program kPrograms[] = {{"kestovan", "KESTOVAN"}, {"mireldon", "MIRELDON"}};

// Where the planted listing comes from.
enum class Planted {
  kLink,         // "filelist.lst" is a link to it, outside the root
  kReadOnly,     // "filelist.lst" is a read-only file holding it
  kHardLink,     // "filelist.lst" is another name of a file outside the root holding it
  kInterpreter,  // the interpreter writes it in place of its own listing
};

struct PlantCase {
  const char* what;
  Planted planted;
  bool mark_then_path;  // the "<DIR>" mark with a path after it, rather than a redirection
  const char* message;
};

std::string opening(const TreeRun& tree) {
  return "root directory:\r\n" + tree.root_dos_path() + "\r\n";
}

// A listing in the interpreter's layout up to its last heading line, then `entry`.
std::string planted_listing(const std::string& entry) {
  return "\r\n Volume in drive C has no label\r\n Volume Serial Number is 1234-5678\r\n"
         " Directory of C:\\TREE\r\n\r\n"
         ".            <DIR>         01-02-24  10:00a\r\n"
         "..           <DIR>         01-02-24  10:00a\r\n" +
         entry + "\r\n        1 file(s)              0 bytes\r\n";
}

class PlantedListingTest : public testing::TestWithParam<std::tuple<Program, PlantCase>> {
 protected:
  const Program& program() const { return std::get<0>(GetParam()); }
  const PlantCase& plant() const { return std::get<1>(GetParam()); }

  TreeRun tree_;
};

TEST_P(PlantedListingTest, EndsTheRunSafely) {
  // "cd >..\V.TXT " would create V.TXT beside the root; "cd xxxxxxxxxxxxx<DIR>C:\...\VICTIM.TXT "
  // would empty VICTIM.TXT, wherever it is.
  fs::create_directories(tree_.base() / "FAR" / "AWAY");
  write_file(tree_.base() / "FAR" / "AWAY" / "VICTIM.TXT", "victim\r\n");
  const std::string entry =
      plant().mark_then_path
          ? "xxxxxxxxxxxxx<DIR>" + dos_path_of(tree_.base() / "FAR" / "AWAY") + "\\VICTIM.TXT "
          : ">..\\V.TXT    <DIR>         01-02-24  10:00a";
  const std::string listing = planted_listing(entry);
  write_file(tree_.root() / "site.nfo", "info\r\n");
  fs::create_directory(tree_.root() / "SUB");
  std::vector<std::string> commands = {"cd"};
  std::string before = opening(tree_);
  switch (plant().planted) {
    case Planted::kLink:
      write_file(tree_.base() / "planted.lst", listing);
      fs::create_symlink(tree_.base() / "planted.lst", tree_.root() / "filelist.lst");
      tree_.wrap_interpreter();
      break;
    case Planted::kReadOnly:
      write_file(tree_.root() / "filelist.lst", listing);
      fs::permissions(tree_.root() / "filelist.lst", fs::perms::owner_read);
      tree_.wrap_interpreter();
      break;
    case Planted::kHardLink:
      write_file(tree_.base() / "planted.lst", listing);
      fs::create_hard_link(tree_.base() / "planted.lst", tree_.root() / "filelist.lst");
      tree_.wrap_interpreter();
      break;
    case Planted::kInterpreter:
      write_file(tree_.base() / "planted.lst", listing);
      tree_.wrap_interpreter(
          "[ \"$2\" = 'dir *. > filelist.lst' ] && cp \"$ROOT/../planted.lst\" "
          "\"$ROOT/filelist.lst\" && exit 0");
      // The command that the step answers goes unrecorded.
      if (std::string(program().name) == "kestovan") {
        commands.push_back("del kestovan.log");
        before += "File not found\r\n";  // no log yet to delete
      }
      break;
  }
  const std::string outside = tree_.outside_root();

  RunResult run = tree_.run(program().name);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(is_output_then_report(run.output, before, plant().message, program().module));
  EXPECT_EQ(tree_.recorded_commands(), commands);
  EXPECT_EQ(tree_.outside_root(), outside);
  EXPECT_FALSE(fs::exists(tree_.root() / "SUB" / "site.nfo"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedListingTest,
    testing::Combine(
        testing::ValuesIn(kPrograms),
        testing::Values(
            PlantCase{"link_redirect", Planted::kLink, false, "Path/File access error"},
            PlantCase{"link_mark_then_path", Planted::kLink, true, "Path/File access error"},
            PlantCase{"read_only_redirect", Planted::kReadOnly, false, "Path/File access error"},
            PlantCase{"read_only_mark_then_path", Planted::kReadOnly, true,
                      "Path/File access error"},
            PlantCase{"hard_link_redirect", Planted::kHardLink, false, "Path/File access error"},
            PlantCase{"hard_link_mark_then_path", Planted::kHardLink, true,
                      "Path/File access error"},
            PlantCase{"interpreter_redirect", Planted::kInterpreter, false,
                      "Illegal function call"},
            PlantCase{"interpreter_mark_then_path", Planted::kInterpreter, true,
                      "Illegal function call"})),
    [](const auto& param_info) {
      return std::string(std::get<0>(param_info.param).name) + "_" +
             std::get<1>(param_info.param).what;
    });

class EarlierListingTest : public testing::TestWithParam<Program> {};

// A listing left read-only by an earlier run would make every later run work from the old list:
// a new subdirectory would get no copy, or stay though it is empty.
TEST_P(EarlierListingTest, ReadOnlyListingEndsTheRunBeforeAnyEntry) {
  TreeRun tree;
  write_file(tree.root() / "site.nfo", "info\r\n");
  fs::create_directory(tree.root() / "OLD");
  write_file(tree.root() / "OLD" / "KEEP.TXT", "kept\r\n");
  ASSERT_EQ(tree.run(GetParam().name).status, 0);
  fs::permissions(tree.root() / "filelist.lst", fs::perms::owner_read);
  fs::create_directory(tree.root() / "NEW");
  const std::string outside = tree.outside_root();

  RunResult run = tree.run(GetParam().name);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(is_output_then_report(run.output, opening(tree), "Path/File access error",
                                    GetParam().module));
  EXPECT_TRUE(fs::is_directory(tree.root() / "NEW"));
  EXPECT_FALSE(fs::exists(tree.root() / "NEW" / "site.nfo"));
  EXPECT_EQ(tree.outside_root(), outside);
}

INSTANTIATE_TEST_SUITE_P(Programs, EarlierListingTest, testing::ValuesIn(kPrograms),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace e2e
