// The user's own files, the names a listing gave and the dates it shows: nothing is lost,
// nothing changes outside the root, whatever the tree holds.
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/dos_name.h"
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

  TreeRun tree_;
  std::string beside_before_;
};

TEST_F(NothingLostTest, UsersProbeFileIsKeptAndALeftOverProbeIsProbedOver) {
  fs::create_directory(tree_.root() / "KEEP");
  write_file(tree_.root() / "KEEP" / "DirTemp.Tmp", "the user's own\r\n");
  fs::create_directory(tree_.root() / "LEFT");
  leave_probe_behind(tree_.root() / "LEFT");
  // A left-over listing that is read-only, or that a link leads to, is the user's all the same.
  fs::create_directory(tree_.root() / "RDONLY");
  leave_probe_behind(tree_.root() / "RDONLY");
  fs::permissions(tree_.root() / "RDONLY" / "dirtemp.tmp", fs::perms::owner_read);
  fs::create_directory(tree_.root() / "LINKED");
  leave_probe_behind(tree_.root() / "LINKED");
  fs::rename(tree_.root() / "LINKED" / "dirtemp.tmp", tree_.root() / "LINKED" / "listing");
  fs::create_symlink("listing", tree_.root() / "LINKED" / "dirtemp.tmp");
  const std::string listing = read_file(tree_.root() / "LINKED" / "listing");

  RunResult run = tree_.run("kestovan");
  // Each subdirectory that holds the user's file is kept with its line, so the run says so.
  EXPECT_EQ(run.status, 1);
  for (const char* kept : {"KEEP", "RDONLY", "LINKED"}) {
    EXPECT_NE(run.output.find(std::string(kept) + "  kept: dirtemp.tmp is not kestovan's\r\n"),
              std::string::npos)
        << run.output;
  }
  EXPECT_EQ(read_file(tree_.root() / "KEEP" / "DirTemp.Tmp"), "the user's own\r\n");
  EXPECT_TRUE(fs::is_regular_file(tree_.root() / "RDONLY" / "dirtemp.tmp"));
  EXPECT_TRUE(fs::is_symlink(tree_.root() / "LINKED" / "dirtemp.tmp"));
  EXPECT_EQ(read_file(tree_.root() / "LINKED" / "listing"), listing);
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

// A name that begins with "." is an ordinary entry: it keeps its directory from being judged
// empty, and as its alias always has an extension, "dir *." never lists a dot-directory.
TEST_F(NothingLostTest, DotNamesAreOrdinaryEntriesAndDotDirectoriesAreNotTreated) {
  fs::create_directory(tree_.root() / "KEEP");
  write_file(tree_.root() / "KEEP" / ".gitkeep", "");
  fs::create_directories(tree_.root() / "REPO" / ".git");
  fs::create_directory(tree_.root() / ".cache");
  fs::create_directory(tree_.root() / "EMPTY");

  RunResult run = tree_.run("kestovan");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find(" 1  empty directories found\r\n"), std::string::npos) << run.output;
  EXPECT_EQ(log(), "EMPTY  is an empty dir...deleting\r\n");
  EXPECT_TRUE(fs::exists(tree_.root() / "KEEP" / ".gitkeep"));
  EXPECT_TRUE(fs::is_directory(tree_.root() / "REPO" / ".git"));
  EXPECT_TRUE(fs::is_directory(tree_.root() / ".cache"));
  EXPECT_EQ(read_file(tree_.root() / "filelist.lst").find(".cache"), std::string::npos);
  EXPECT_EQ(run.output.find("checking dir: _"), std::string::npos) << run.output;
}

// Two host names whose aliases clash, the one that gets "~1" first: "<prefix><number>" for the
// first such pair of numbers (the hash is 25 bits, so a few thousand names hold one).
std::pair<std::string, std::string> clashing_pair(const std::string& prefix) {
  std::map<std::string, std::string> by_alias;
  for (int i = 0;; ++i) {
    const std::string name = prefix + std::to_string(i);
    const auto [it, fresh] = by_alias.try_emplace(platform::dos_alias(name, 1), name);
    if (!fresh) return std::minmax(it->second, name);
  }
}

// Whether `first` comes before `second` in the listing of `dir`.
bool listed_before(const fs::path& dir, const std::string& first, const std::string& second) {
  const std::vector<std::string> order = subdirectories_in_listing_order(dir);
  return std::find(order.begin(), order.end(), first) <
         std::find(order.begin(), order.end(), second);
}

// Removing an entry hands its name to no other: the alias that the listing gave "foo" beside
// "FOO", or "~2" beside a clashing "~1", still leads to that directory after the other went.
// Each pair is made in both orders, so that on any file system one lists the first of the pair
// first, whose removal used to move the second one's name.
TEST_F(NothingLostTest, NamesFromTheListingStayValidWhateverIsRemoved) {
  std::vector<std::pair<std::string, std::string>> pairs = {{"FOO", "foo"}, {"bar", "BAR"}};
  for (const char* prefix : {"Project Folder ", "Old Folder "})
    pairs.push_back(clashing_pair(prefix));
  std::swap(pairs[3].first, pairs[3].second);
  for (const auto& [first, second] : pairs) {
    fs::create_directory(tree_.root() / first);
    fs::create_directory(tree_.root() / second);
  }
  ASSERT_TRUE(listed_before(tree_.root(), "FOO", "foo") ||
              listed_before(tree_.root(), "BAR", "bar"));
  const auto [low1, high1] = std::minmax(pairs[2].first, pairs[2].second);
  const auto [low2, high2] = std::minmax(pairs[3].first, pairs[3].second);
  ASSERT_TRUE(listed_before(tree_.root(), low1, high1) || listed_before(tree_.root(), low2, high2));

  RunResult run = tree_.run("kestovan");
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(tree_.root())) {
    if (entry.is_directory()) left.push_back(entry.path().filename().string());
  }
  EXPECT_TRUE(left.empty()) << left.size() << " left, first " << left.front() << "\n" << run.output;
  EXPECT_NE(run.output.find(" 8  empty directories found\r\n"), std::string::npos) << run.output;
}

// Runs the interpreter on `command` in `cwd`, stopped at every system call, and kills it with
// SIGKILL at the first stop at which a file it holds open in `target_dir` has data in it: the
// copy has begun and is not done, as more data follows. False when that moment never came or
// the host does not let the test follow the interpreter (then *traced is false).
bool kill_while_writing(const fs::path& cwd, const std::string& command, const fs::path& target_dir,
                        bool* traced) {
  *traced = true;
  const std::string program = built_program("command.com");
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0 || ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(126);
    const char* argv[] = {program.c_str(), "/C", command.c_str(), nullptr};
    const char* envp[] = {"PATH=/usr/bin:/bin", nullptr};
    execve(program.c_str(), const_cast<char**>(argv), const_cast<char**>(envp));
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
    *traced = false;
    return false;
  }
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_EXITKILL);
  const std::string prefix = target_dir.string() + "/";
  const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
  while (ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr) == 0 && waitpid(pid, &status, 0) == pid &&
         WIFSTOPPED(status)) {
    for (const auto& fd : fs::directory_iterator(fds)) {
      std::error_code error;
      const std::string file = fs::read_symlink(fd.path(), error).string();
      struct stat st {};
      if (!error && file.starts_with(prefix) && stat(fd.path().c_str(), &st) == 0 &&
          st.st_size > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return true;
      }
    }
  }
  return false;
}

// Every entry under `dir` with its size, and the old copy's text.
std::string sizes_under(const fs::path& dir) {
  std::string text;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    text += fs::relative(entry.path(), dir).string();
    if (entry.is_regular_file()) text += " " + std::to_string(entry.file_size());
    text += "\n";
  }
  return text + read_file(dir / "OLD" / "big.dat");
}

TEST_F(NothingLostTest, CopyKilledHalfwayLeavesNothingBehind) {
  // Many buffers' worth, so that the copy is still going when its first data is written.
  write_file(tree_.root() / "big.dat", std::string(4 << 20, 'x'));
  fs::create_directory(tree_.root() / "NEW");
  fs::create_directory(tree_.root() / "OLD");
  write_file(tree_.root() / "OLD" / "big.dat", "the old copy\r\n");
  for (const char* target : {"NEW", "OLD"}) {
    SCOPED_TRACE(target);
    const std::string before = sizes_under(tree_.root());
    bool traced = false;
    const bool killed = kill_while_writing(tree_.root(), std::string("copy big.dat ") + target,
                                           tree_.root() / target, &traced);
    if (!traced) GTEST_SKIP() << "the host does not let the test follow the interpreter";
    ASSERT_TRUE(killed) << "the copy was never seen writing";
    EXPECT_EQ(sizes_under(tree_.root()), before);
  }
}

}  // namespace
}  // namespace e2e
