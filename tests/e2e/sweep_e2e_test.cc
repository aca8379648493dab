// KESTOVAN run end to end with the built interpreter.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/report_match.h"
#include "tests/e2e/tree_run.h"
#include "tests/support/case_name.h"

namespace e2e {
namespace {

std::string opening(const TreeRun& tree) {
  return "root directory:\r\n" + tree.root_dos_path() + "\r\n";
}

// What a run prints that finds no log to delete, checks every subdirectory and removes only
// EMPTY.
std::string output_removing_empty(const TreeRun& tree) {
  std::string expected = opening(tree) + "File not found\r\n";
  for (const std::string& name : subdirectories_in_listing_order(tree.root())) {
    expected += "checking dir: " + name + " \r\n";
    if (name == "EMPTY") expected += "EMPTY  is an empty dir...deleting\r\n";
  }
  return expected + " 1  empty directories found\r\n";
}

TEST(SweepTest, RoadOfOneRun) {
  TreeRun tree;
  fs::create_directory(tree.root() / "EMPTY");
  fs::create_directory(tree.root() / "FULL");
  write_file(tree.root() / "FULL" / "KEEP.TXT", "kept\r\n");

  const std::string expected = output_removing_empty(tree);

  RunResult run = tree.run("kestovan");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(read_file(tree.root() / "kestovan.log"), "EMPTY  is an empty dir...deleting\r\n");
  fs::remove(tree.root() / "filelist.lst");  // left on purpose; its text is the interpreter's
  EXPECT_EQ(snapshot(tree.root()),
            "FULL/\nFULL/KEEP.TXT = kept\r\n\nkestovan.log = EMPTY  is an empty "
            "dir...deleting\r\n\n");
}

TEST(SweepTest, CommandLinesInOrderAndFilesPassedOver) {
  TreeRun tree;
  tree.wrap_interpreter();
  fs::create_directory(tree.root() / "EMPTY");
  fs::create_directory(tree.root() / "FULL");
  write_file(tree.root() / "FULL" / "KEEP.TXT", "kept\r\n");
  write_file(tree.root() / "NOTES", "a file without an extension\r\n");
  // A log left from before makes "del kestovan.log" succeed. The comparison at the end then shows
  // that the new log starts afresh and is not appended to the old one.
  write_file(tree.root() / "kestovan.log", "a line of the last run\r\n");

  std::vector<std::string> expected = {"cd", "dir *. > filelist.lst", "del kestovan.log"};
  for (const std::string& name : subdirectories_in_listing_order(tree.root())) {
    // Two subdirectories give 3 + 2 * 4 = 11 commands. The removal of EMPTY adds no command line
    // of its own, and the probe file is deleted before "cd.." leaves the subdirectory.
    for (std::string command : {"cd " + name + " ", std::string("dir > dirtemp.tmp"),
                                std::string("del dirtemp.tmp"), std::string("cd..")}) {
      expected.push_back(command);
    }
  }

  RunResult run = tree.run("kestovan");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(tree.recorded_commands(), expected);
  // "dir *." also lists files without an extension, so NOTES is in the listing and has to be
  // passed over without a "checking dir" line.
  EXPECT_EQ(run.output.find("NOTES"), std::string::npos);
  EXPECT_EQ(read_file(tree.root() / "NOTES"), "a file without an extension\r\n");
  EXPECT_EQ(read_file(tree.root() / "kestovan.log"), "EMPTY  is an empty dir...deleting\r\n");
}

// With nothing to probe, the closing count is still printed, as 0, and the log reads as empty.
TEST(SweepTest, NoSubdirectories) {
  TreeRun tree;
  RunResult run = tree.run("kestovan");
  EXPECT_EQ(run.output, opening(tree) + "File not found\r\n 0  empty directories found\r\n");
  EXPECT_EQ(read_file(tree.root() / "kestovan.log"), "");
}

// The refused "del" alone does not end the run; the error report that follows does. It comes
// before the first "checking dir" line, so no subdirectory is removed without a log to record it.
TEST(SweepTest, ReadOnlyLogEndsTheRunBeforeAnyProbe) {
  TreeRun tree;
  fs::create_directory(tree.root() / "EMPTY");
  write_file(tree.root() / "kestovan.log", "old\r\n");
  fs::permissions(tree.root() / "kestovan.log", fs::perms::owner_read);

  RunResult run = tree.run("kestovan");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(is_output_then_report(run.output, opening(tree) + "Access denied\r\n",
                                    "Path/File access error", "KESTOVAN"));
  EXPECT_TRUE(fs::is_directory(tree.root() / "EMPTY"));
  EXPECT_EQ(read_file(tree.root() / "kestovan.log"), "old\r\n");
}

// A subdirectory whose only entry is a FIFO, a socket or a device holds something: the listing
// shows it as a file, so the subdirectory is kept, nothing in it is opened, and the run goes on.
TEST(SweepTest, SubdirectoryHoldingOnlyASystemEntryIsKept) {
  TreeRun tree;
  fs::create_directory(tree.root() / "FIFO");
  ASSERT_EQ(mkfifo((tree.root() / "FIFO" / "pipe").c_str(), 0644), 0);
  fs::create_directory(tree.root() / "SOCKET");
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = (tree.root() / "SOCKET" / "sock").string();
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(sock);
  // A device as /dev/null is, where this process may make one.
  fs::create_directory(tree.root() / "DEVICE");
  if (mknod((tree.root() / "DEVICE" / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    fs::remove(tree.root() / "DEVICE");
  }
  const std::string before = tree.parent_digest();
  fs::create_directory(tree.root() / "EMPTY");

  const std::string expected = output_removing_empty(tree);

  RunResult run = tree.run("kestovan");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(read_file(tree.root() / "kestovan.log"), "EMPTY  is an empty dir...deleting\r\n");
  // Beside the listing and the log, the run changed nothing but the empty subdirectory.
  fs::remove(tree.root() / "kestovan.log");
  fs::remove(tree.root() / "filelist.lst");
  EXPECT_EQ(tree.parent_digest(), before);
}

// One way for the probe to go wrong without the interpreter reporting it, and the error text the
// run must end with.
struct ProbeCase {
  const char* what;
  const char* probe_step;  // what the interpreter does instead of listing into the probe file
  const char* message;
};

class ProbeFailureTest : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeFailureTest, EndsTheRunAndKeepsTheSubdirectory) {
  TreeRun tree;
  // The step acts on the probe's command line alone; other lines fail the comparison and go on to
  // the real interpreter. "exit 0" ends the wrapper with success before the hand-over, so the run
  // can notice the failure just from the probe file's content.
  tree.wrap_interpreter("[ \"$2\" = 'dir > dirtemp.tmp' ] && { " +
                        std::string(GetParam().probe_step) + "; exit 0; }");
  fs::create_directory(tree.root() / "EMPTY");

  RunResult run = tree.run("kestovan");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(is_output_then_report(run.output,
                                    opening(tree) + "File not found\r\nchecking dir: EMPTY \r\n",
                                    GetParam().message, "KESTOVAN"));
  // EMPTY really is empty, yet a listing that cannot be read to its end is no proof of that, so it
  // must stay and the log must not name it.
  EXPECT_TRUE(fs::is_directory(tree.root() / "EMPTY"));
  EXPECT_EQ(read_file(tree.root() / "kestovan.log"), "");
}

// Eight lines are as much too short as none: in both cases the run wants more lines than the file
// holds. The doubled backslashes leave the escapes for the shell's printf to turn into CR LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeFailureTest,
    testing::Values(
        // The probe file the run made before the listing stays empty.
        ProbeCase{"not_written", "true", "Input past end of file"},
        ProbeCase{"eight_lines",
                  "printf '1\\r\\n2\\r\\n3\\r\\n4\\r\\n5\\r\\n6\\r\\n7\\r\\n8\\r\\n' > dirtemp.tmp",
                  "Input past end of file"}),
    test_support::CaseName());

}  // namespace
}  // namespace e2e
