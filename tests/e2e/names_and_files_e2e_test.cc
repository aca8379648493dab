// The user's own files, the names a listing gave and the dates it shows: nothing is lost,
// nothing changes outside the root, whatever the tree holds.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos_name.h"
#include "tests/e2e/tree_run.h"

namespace e2e {
namespace {

class NothingLostTest : public testing::Test {
 protected:
  // Beside the root lie the files that a step run outside it would harm.
  void SetUp() override {
    const fs::path neighbour = tree_.base() / "NEIGHBOUR";
    fs::create_directories(neighbour / "EMPTY");
    write_file(neighbour / "dirtemp.tmp", "the neighbour's\r\n");
    write_file(neighbour / "site.nfo", "the neighbour's info\r\n");
    beside_before_ = tree_.outside_root();
  }
  void TearDown() override { EXPECT_EQ(tree_.outside_root(), beside_before_); }

  std::string opening() const { return "root directory:\r\n" + tree_.root_dos_path() + "\r\n"; }
  std::string log() const { return read_file(tree_.root() / "kestovan.log"); }

  // What a run stopped between its probe and "del dirtemp.tmp" leaves in `dir`.
  static void leave_probe_behind(const fs::path& dir) {
    const std::string command = "cd '" + dir.string() + "' && '" + built_program("command.com") +
                                "' /C 'dir > dirtemp.tmp'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(fs::is_regular_file(dir / "dirtemp.tmp"));
  }

  TreeRun tree_;
  std::string beside_before_;
};

TEST_F(NothingLostTest, UsersProbeFileIsKeptAndALeftOverProbeIsProbedOver) {
  fs::create_directory(tree_.root() / "KEEP");
  write_file(tree_.root() / "KEEP" / "DirTemp.Tmp", "the user's own\r\n");
  fs::create_directory(tree_.root() / "LEFT");
  leave_probe_behind(tree_.root() / "LEFT");

  RunResult run = tree_.run("kestovan");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read_file(tree_.root() / "KEEP" / "DirTemp.Tmp"), "the user's own\r\n");
  EXPECT_FALSE(fs::exists(tree_.root() / "LEFT"));
  EXPECT_EQ(log(), "LEFT  is an empty dir...deleting\r\n");
  EXPECT_NE(run.output.find(" 1  empty directories found\r\n"), std::string::npos) << run.output;
}

// A directory's time, local time, as a listing line would show it.
void set_time(const fs::path& path, int year, int month, int day) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = 12;
  when.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST_F(NothingLostTest, DatesOutsideTheDosRangeShowAsItsEnds) {
  const struct {
    const char* name;
    int year;
    const char* line;
  } cases[] = {
      {"EARLY", 1975, "EARLY        <DIR>         01-01-80  12:00a"},
      {"OLDEST", 1902, "OLDEST       <DIR>         01-01-80  12:00a"},
      {"LATE", 2108, "LATE         <DIR>         12-31-07  11:59p"},
  };
  for (const auto& c : cases) {
    fs::create_directory(tree_.root() / c.name);
    write_file(tree_.root() / c.name / "KEEP.TXT", "kept\r\n");
    set_time(tree_.root() / c.name, c.year, 6, 1);
    struct stat st {};
    ASSERT_EQ(stat((tree_.root() / c.name).c_str(), &st), 0);
    if ((c.year > 2038) != (st.st_mtime > 0x7FFFFFFF)) {
      GTEST_SKIP() << "the temporary folder's file system can't hold the year " << c.year;
    }
  }

  RunResult run = tree_.run("kestovan");
  EXPECT_EQ(run.status, 0);
  const std::string listing = read_file(tree_.root() / "filelist.lst");
  for (const auto& c : cases) {
    EXPECT_NE(listing.find(std::string("\r\n") + c.line + "\r\n"), std::string::npos)
        << c.name << "\n"
        << listing;
    EXPECT_EQ(read_file(tree_.root() / c.name / "KEEP.TXT"), "kept\r\n");
  }
}

TEST_F(NothingLostTest, CurrentDirectoryHandOverIsNotTakenFromTheUtilitysEnvironment) {
  fs::create_directory(tree_.root() / "EMPTY");
  RunResult run =
      tree_.run("kestovan", {"PATH=/usr/bin:/bin", "COMSPEC=" + tree_.comspec(),
                             "DOS_CURRENT_DIR=C:\\ELSEWHERE\n" + tree_.root().string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, opening() + "File not found\r\nchecking dir: EMPTY \r\n" +
                            "EMPTY  is an empty dir...deleting\r\n 1  empty directories found\r\n");
  EXPECT_NE(read_file(tree_.root() / "filelist.lst")
                .find(" Directory of " + tree_.root_dos_path() + "\r\n"),
            std::string::npos);
  EXPECT_EQ(log(), "EMPTY  is an empty dir...deleting\r\n");
}

TEST_F(NothingLostTest, TopListingShowsTheHostNameBesideEachAliasAndTheWalkTakesTheAlias) {
  const std::string photos = platform::dos_alias("My Photos", 1);
  const std::string project = platform::dos_alias("Project Folder", 1);
  const std::string escape = platform::dos_alias("a\x1B[2Jb", 1);
  fs::create_directory(tree_.root() / "My Photos");
  fs::create_directory(tree_.root() / "Project Folder");
  write_file(tree_.root() / "Project Folder" / "notes.txt", "kept\r\n");
  fs::create_directory(tree_.root() / "a\x1B[2Jb");
  write_file(tree_.root() / "a\x1B[2Jb" / "KEEP.TXT", "kept\r\n");
  fs::create_directory(tree_.root() / "games");

  RunResult run = tree_.run("kestovan");
  EXPECT_EQ(run.status, 0);
  const std::string listing = read_file(tree_.root() / "filelist.lst");
  for (const auto& [alias, host] : {std::pair{photos, std::string("My Photos")},
                                    std::pair{project, std::string("Project Folder")},
                                    std::pair{escape, std::string("a?[2Jb")}}) {
    const std::size_t at = listing.find("\r\n" + alias + " ");
    ASSERT_NE(at, std::string::npos) << alias << "\n" << listing;
    EXPECT_EQ(listing.substr(at + 2 + 43, host.size() + 3), " " + host + "\r\n") << listing;
  }
  EXPECT_NE(listing.find("\r\nGAMES        <DIR>         "), std::string::npos) << listing;
  EXPECT_EQ(listing.find("games\r\n"), std::string::npos) << listing;
  EXPECT_FALSE(fs::exists(tree_.root() / "My Photos"));
  EXPECT_FALSE(fs::exists(tree_.root() / "games"));
  EXPECT_EQ(read_file(tree_.root() / "Project Folder" / "notes.txt"), "kept\r\n");
  EXPECT_EQ(read_file(tree_.root() / "a\x1B[2Jb" / "KEEP.TXT"), "kept\r\n");
  EXPECT_NE(log().find(photos + "  is an empty dir...deleting\r\n"), std::string::npos) << log();
  EXPECT_NE(log().find("GAMES  is an empty dir...deleting\r\n"), std::string::npos) << log();
}

}  // namespace
}  // namespace e2e
