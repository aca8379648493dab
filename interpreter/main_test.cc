// Runs the built command.com, as the utilities start it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/host/handover.h"
#include "platform/version.h"
#include "tests/support/built_program.h"
#include "tests/support/program_run.h"
#include "tests/support/sanitized.h"
#include "tests/support/test_tree.h"

namespace interpreter {
namespace {

using test_support::TestTree;

struct ProgramRun {
  std::string out;
  std::string err;
  std::string handed_back;
  platform::UniqueFd handed_dir;  // the directory that came with the hand-back
  int status = -1;
};

// Starts command.com with `args` in `dir`; with a hand-back socket when asked, `extra` in its
// environment and, unless it is 0, a limit of its memory in KiB (bash's "ulimit -v").
ProgramRun run_with_args(const std::string& dir, const std::vector<std::string>& args,
                         bool handover, std::vector<std::string> extra = {}, int memory_limit = 0) {
  platform::HandBackSocket back;
  if (handover) {
    EXPECT_EQ(back.open(), platform::Error::kNone);
    extra.push_back(std::string(platform::kHandoverFdVariable) + "=" +
                    std::to_string(back.inherited_end()));
  }
  std::string program = test_support::built_program("command.com");
  std::vector<std::string> program_args = args;
  if (memory_limit != 0) {
    program_args.insert(
        program_args.begin(),
        {"-c", "ulimit -v " + std::to_string(memory_limit) + " && exec \"$0\" \"$@\"", program});
    program = "/bin/bash";
  }
  const test_support::ProgramRun run = test_support::run_program(
      {program, program_args,
       test_support::environment_with(
           {platform::kCurrentDirVariable, platform::kHandoverFdVariable}, extra),
       dir, false, std::nullopt});
  platform::HandedBack handed;
  if (handover) {
    EXPECT_EQ(back.receive(&handed), platform::Error::kNone);
  }
  return {run.out, run.err, handed.text, std::move(handed.dir), run.status};
}

// Starts command.com with "/C" and `command` in `dir`, as the utilities do.
ProgramRun run_command_com(const std::string& dir, const std::string& command, bool handover,
                           std::vector<std::string> extra = {}, int memory_limit = 0) {
  return run_with_args(dir, {"/C", command}, handover, std::move(extra), memory_limit);
}

TEST(CommandComTest, HandsBackTheDirectoryItLeavesCurrent) {
  TestTree tree;
  tree.make_dir("sub");
  const ProgramRun run = run_command_com(tree.host(""), "cd sub", true);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out + run.err, "");
  platform::DosDir back;
  ASSERT_TRUE(platform::decode_directory(run.handed_back, &back)) << run.handed_back;
  EXPECT_EQ(back.host, tree.host("sub"));
  EXPECT_EQ(back.dos, tree.dos_dir("sub").dos);
  struct stat sent {};
  struct stat sub {};
  ASSERT_EQ(::fstat(run.handed_dir.get(), &sent), 0);
  ASSERT_EQ(::stat(tree.host("sub").c_str(), &sub), 0);
  EXPECT_EQ(sent.st_ino, sub.st_ino);
  EXPECT_EQ(sent.st_dev, sub.st_dev);

  // Left where it was given, it sends only the text.
  const ProgramRun stays = run_command_com(tree.host(""), "cd", true);
  ASSERT_TRUE(platform::decode_directory(stays.handed_back, &back)) << stays.handed_back;
  EXPECT_EQ(back.host, tree.host(""));
  EXPECT_EQ(stays.handed_dir.get(), -1);
}

// A utility's names hold only through the run's table: an interpreter handed one it can't take
// up runs nothing and says why, so that the run ends instead of going on without it.
TEST(CommandComTest, TableThatCantBeTakenUpRunsNothing) {
  TestTree tree;
  tree.make_file("victim.txt", "kept");
  tree.make_file("junk", std::string(4096, 'x'));
  const int junk = ::open(tree.host("junk").c_str(), O_RDWR);  // inherited: no close-on-exec
  ASSERT_GE(junk, 0);
  const ProgramRun run =
      run_command_com(tree.host(""), "del victim.txt", true,
                      {std::string(platform::kNameTableFdVariable) + "=" + std::to_string(junk)});
  ::close(junk);
  EXPECT_EQ(platform::handed_back_failure(run.handed_back), platform::Error::kOutOfMemory);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(tree.read("victim.txt"), "kept");
}

// Under a memory limit below the size of their input, FIND and MORE read it a block at a time
// and do their work; SORT, which must hold it all, answers "Out of memory" and writes nothing,
// and the interpreter goes on to its normal end. A pipe holds what TYPE wrote: the allocation
// that fails there ends the interpreter with "Out of memory" and status 1, never an abort, and
// the failure is handed back to the program that started it.
TEST(CommandComTest, FiltersUnderAMemoryLimitBelowTheirInput) {
#ifdef TREETOOLS_SANITIZED
  GTEST_SKIP() << "the sanitizers' run-time can't start under a memory limit";
#endif
  constexpr int kLimit = 4 * 1024;  // KiB, half the input
  std::string text;
  std::size_t holding_seven = 0;
  for (int i = 0; i < 200'000; ++i) {
    const std::string line = "line " + std::to_string(i * 7919 % 200'000) + " of the input";
    text += line + std::string(38 - line.size(), '.') + "\r\n";
    if (line.find('7') != std::string::npos) ++holding_seven;
  }
  ASSERT_EQ(text.size(), 8'000'000u);
  const std::string count = std::to_string(holding_seven);
  const struct {
    std::string command;
    std::string out;
    std::string err;
    int status;
    platform::Error handed_back;
  } cases[] = {
      {"find /c \"7\" < big.txt", count + "\r\n", "", 0, platform::Error::kNone},
      {"find /c \"7\" big.txt", "\r\n---------- BIG.TXT: " + count + "\r\n", "", 0,
       platform::Error::kNone},
      {"more < big.txt > copy.txt", "", "", 0, platform::Error::kNone},
      {"sort < big.txt > sorted.txt", "", "Out of memory\r\n", 0, platform::Error::kNone},
      {"type big.txt | find /c \"7\"", "", "Out of memory\r\n", 1, platform::Error::kOutOfMemory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    TestTree tree;
    tree.make_file("big.txt", text);
    const ProgramRun run = run_command_com(tree.host(""), c.command, true, {}, kLimit);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(platform::handed_back_failure(run.handed_back), c.handed_back);
    if (c.command.starts_with("more")) {
      EXPECT_TRUE(tree.read("copy.txt") == text);
    }
    if (c.command.starts_with("sort")) {
      EXPECT_EQ(tree.read("sorted.txt"), "");
    }
  }
}

// The directory a program handed over, moved since (out of the tree, or renamed), is no longer
// the one its path names: the interpreter runs nothing in it and hands back the failure, so
// that the command never acts in the directory's new place.
TEST(CommandComTest, DirectoryMovedSinceTheHandOverRunsNothing) {
  TestTree tree;
  tree.make_dir("moved");
  tree.make_file("moved/victim.txt", "kept");
  const auto handing_over = [&](const std::string& dos_name, const std::string& host_name) {
    return std::string(platform::kCurrentDirVariable) + "=" +
           platform::encode_directory({tree.dos_dir().dos + "\\" + dos_name, tree.host(host_name)});
  };
  // "sub" was handed over, and is "moved" by now.
  const ProgramRun moved =
      run_command_com(tree.host("moved"), "del victim.txt", true, {handing_over("SUB", "sub")});
  EXPECT_EQ(platform::handed_back_failure(moved.handed_back), platform::Error::kPathNotFound);
  EXPECT_EQ(moved.out + moved.err, "");
  EXPECT_EQ(tree.read("moved/victim.txt"), "kept");

  const ProgramRun there =
      run_command_com(tree.host("moved"), "del victim.txt", true, {handing_over("MOVED", "moved")});
  EXPECT_EQ(platform::handed_back_failure(there.handed_back), platform::Error::kNone);
  EXPECT_FALSE(tree.exists("moved/victim.txt"));
}

TEST(CommandComTest, StartedByHandPrintsOnlyTheCommandsText) {
  TestTree tree;
  tree.make_dir("sub");
  const ProgramRun cd_sub = run_command_com(tree.host(""), "cd sub", false);
  EXPECT_EQ(cd_sub.status, 0);
  EXPECT_EQ(cd_sub.out + cd_sub.err + cd_sub.handed_back, "");

  const ProgramRun cd = run_command_com(tree.host("sub"), "cd", false);
  EXPECT_EQ(cd.out, tree.dos_dir("sub").dos + "\r\n");
  EXPECT_EQ(cd.err, "");

  const ProgramRun bad = run_command_com(tree.host(""), "frobnicate", false);
  EXPECT_EQ(bad.status, 0);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "Bad command or file name\r\n");
}

// DIRCMD is the user's: the interpreter a utility starts (the hand-over is there) writes the
// long listing the utility reads.
TEST(CommandComTest, DircmdPresetsDirOnlyWhenStartedByHand) {
  TestTree tree;
  tree.make_dir("sub");
  const ProgramRun by_hand = run_command_com(tree.host(""), "dir *.", false, {"DIRCMD=/B /L"});
  EXPECT_EQ(by_hand.out, "sub\r\n");
  const ProgramRun for_utility = run_command_com(tree.host(""), "dir *.", true, {"DIRCMD=/B /L"});
  EXPECT_NE(for_utility.out.find("\r\n Directory of "), std::string::npos) << for_utility.out;
  EXPECT_NE(for_utility.out.find("\r\nSUB          <DIR> "), std::string::npos) << for_utility.out;
  EXPECT_EQ(by_hand.err + for_utility.err, "");
}

// SORT holds its input whole: a file of one 256 MiB line (sparse, so it takes no disk) needs more
// than the 64 MiB of address space the program gets. It ends with the DOS report, never by a
// signal. The glibc interpreter's C++ library ends by abort there instead.
TEST(CommandComTest, MemoryThatCantBeHadEndsWithOutOfMemory) {
#ifdef TREETOOLS_SANITIZED
  GTEST_SKIP() << "the sanitizers' run-time can't start under a memory limit";
#endif
  TestTree tree;
  tree.make_file("big.txt", "");
  ASSERT_EQ(::truncate(tree.host("big.txt").c_str(), 256L << 20), 0);
  const test_support::ProgramRun run = test_support::run_program(
      {"/bin/sh",
       {"-c", "ulimit -v 65536; exec \"$0\" /C \"sort < big.txt\"",
        test_support::built_program("command.com")},
       test_support::environment_with({platform::kHandoverFdVariable}, {}),
       tree.host(""),
       true,
       std::nullopt});
  EXPECT_EQ(run.signal, 0);
  EXPECT_NE(run.out.find("Out of memory"), std::string::npos) << run.out.substr(0, 200);
}

TEST(CommandComTest, ListsIntoARedirectFile) {
  TestTree tree;
  const ProgramRun run = run_command_com(tree.host(""), "dir > dirtemp.tmp", false);
  EXPECT_EQ(run.out + run.err, "");
  const std::string listing = tree.read("dirtemp.tmp");
  EXPECT_NE(listing.find("\r\nDIRTEMP  TMP             0 "), std::string::npos) << listing;
}

TEST(CommandComTest, HelpVersionAndRefusalsOnlyPrint) {
  struct Case {
    std::vector<std::string> args;
    std::string out_begins;
    std::string err_begins;
    int status;
  };
  const std::string version = platform::version_text("command.com");
  const std::string usage = "Usage: command.com /C";
  for (const Case& c :
       {Case{{"--help"}, usage, "", 0}, Case{{"/?"}, usage, "", 0},
        Case{{"-h", "/C", "md x"}, usage, "", 0}, Case{{"--version", "/C", "md x"}, version, "", 0},
        Case{{"/X", "/C", "md x"}, "", "Invalid switch - /X\n" + usage, 2},
        Case{{"--bogus"}, "", "Invalid switch - --bogus\n" + usage, 2},
        Case{{"md", "x"}, "", "Invalid switch - md\n" + usage, 2}}) {
    TestTree tree;
    tree.make_dir("sub");
    const ProgramRun run = run_with_args(tree.host("sub"), c.args, true);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.out.rfind(c.out_begins, 0), 0u) << c.args[0] << ": " << run.out;
    EXPECT_EQ(run.err.rfind(c.err_begins, 0), 0u) << c.args[0] << ": " << run.err;
    EXPECT_EQ(c.err_begins.empty(), run.err.empty()) << c.args[0];
    EXPECT_EQ(c.out_begins.empty(), run.out.empty()) << c.args[0];
    EXPECT_EQ(run.handed_back, "") << c.args[0];
    EXPECT_FALSE(tree.exists("sub/x")) << c.args[0];
  }
}

// /C takes the rest of its command line as one command, so a quoted long name typed from a
// shell reaches the interpreter whole, whether it comes as one argument or several.
TEST(CommandComTest, SlashCTakesQuotedNamesWhole) {
  TestTree tree;
  tree.make_dir("My Dir");
  tree.make_file("My Dir/My Document.txt", "long\r\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/C", "type \"My Dir\\My Document.txt\""},
        std::vector<std::string>{"/C", "type", "\"My Dir\\My", "Document.txt\""},
        std::vector<std::string>{"/Ctype", "\"My Dir\"\\\"My Document.txt\""}}) {
    SCOPED_TRACE(args.back());
    const ProgramRun run = run_with_args(tree.host(""), args, false);
    EXPECT_EQ(run.out, "long\r\n");
    EXPECT_EQ(run.err, "");
  }
}

// /K runs its command line and goes on reading command lines, here from an empty input.
TEST(CommandComTest, SlashKRunsThenPrompts) {
  TestTree tree;
  tree.make_dir("sub");
  const ProgramRun run = run_with_args(tree.host(""), {"/K", "cd", "sub"}, false);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find(tree.dos_dir("sub").dos + ">"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace interpreter
