/*
 * Runs the host file operations against real entries in a temporary directory and checks both the
 * error returned and what is left on disk. A test first builds its files, links, directories or
 * FIFOs through the fixture's helpers, then calls the operation, then compares contents,
 * permission bits or the sorted list of names. That last comparison also catches a stray temporary
 * file. Tests that vary only in the entry and the outcome run a table of cases, with SCOPED_TRACE
 * naming the case that failed.
 */
#include "platform/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Fixes the umask for the length of a test, since the permissions of new files depend on it, and
// puts the process's own back afterwards.
class HostFileTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_umask_ = ::umask(022); }
  void TearDown() override { ::umask(saved_umask_); }

  std::string path(const std::string& name) const { return dir_.host(name); }
  // The mode is set by chmod after writing, so the umask can't take bits from it. A failed ASSERT
  // here leaves only this helper; the calling test runs on.
  void make_file(const std::string& name, const std::string& text, mode_t mode = 0644) const {
    test_support::write_file(path(name), text);
    ASSERT_EQ(::chmod(path(name).c_str(), mode), 0);
  }
  std::string contents(const std::string& name) const {
    return test_support::read_file(path(name));
  }
  // Follows links, and cuts the file type bits off so that the result compares with a plain octal
  // mode.
  mode_t mode_of(const std::string& name) const {
    struct stat st {};
    EXPECT_EQ(::stat(path(name).c_str(), &st), 0) << name;
    return st.st_mode & 0777;
  }
  // Uses lstat, so a dangling link counts as present and a link is not mistaken for its target.
  bool present(const std::string& name) const {
    struct stat st;
    return ::lstat(path(name).c_str(), &st) == 0;
  }
  // Sorted, because directory iteration has no set order; entries of subdirectories are not
  // listed.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  test_support::TempDir dir_{"host_file_test"};
  mode_t saved_umask_ = 0;
};

// Needs an open descriptor: fcntl's -1 for a bad one has the flag's bit set and would read as
// true. The callers assert that the open succeeded first.
bool closed_on_exec(int fd) {
  return (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
}

TEST_F(HostFileTest, OpenForOutputCreatesAMissingFileWithOrdinaryPermissions) {
  int fd = -1;
  ASSERT_EQ(open_for_output(path("new.txt"), &fd), Error::kNone);
  EXPECT_TRUE(closed_on_exec(fd));
  ::close(fd);
  // 0666 less the fixture's umask of 022 gives 0644.
  EXPECT_EQ(mode_of("new.txt"), 0644u);
}

TEST_F(HostFileTest, OpenForOutputKeepsWhatAnExistingFileHolds) {
  make_file("old.txt", "abc");
  int fd = -1;
  ASSERT_EQ(open_for_output(path("old.txt"), &fd), Error::kNone);
  // One byte at offset 0 tells the cases apart: "Xbc" if the file was kept, "X" if it had been
  // emptied, "abcX" if the write appended.
  ASSERT_EQ(::write(fd, "X", 1), 1);
  ::close(fd);
  EXPECT_EQ(contents("old.txt"), "Xbc");
}

TEST_F(HostFileTest, OpenForInputReadsThroughALinkAndMissesAMissingFile) {
  make_file("real.txt", "text");
  ASSERT_EQ(::symlink("real.txt", path("link.txt").c_str()), 0);
  int fd = -1;
  ASSERT_EQ(open_for_input(path("link.txt"), &fd), Error::kNone);
  EXPECT_TRUE(closed_on_exec(fd));
  char buffer[8];
  EXPECT_EQ(::read(fd, buffer, sizeof buffer), 4);
  ::close(fd);
  EXPECT_EQ(open_for_input(path("missing.txt"), &fd), Error::kFileNotFound);
}

// Every entry here is refused as denied access, for root too, and left as it was; a FIFO is
// refused without being opened (opening it would block).
TEST_F(HostFileTest, RefusesReadOnlyFilesDirectoriesAndSystemEntries) {
  make_file("source", "new");
  make_file("readonly", "kept", 0444);
  ASSERT_EQ(::mkdir(path("dir").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("dir", path("dirlink").c_str()), 0);
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);

  using Step = std::function<Error(const std::string&)>;
  int fd = -1;
  Step output = [&](const std::string& p) { return open_for_output(p, &fd); };
  Step input = [&](const std::string& p) { return open_for_input(p, &fd); };
  Step copy_onto = [&](const std::string& p) { return copy_file(path("source"), p); };
  // The copy's source is an ordinary file, so a refusal comes from the target. Reading "readonly"
  // and removing "dirlink" are left out because both are allowed: input needs no write bit, and a
  // link is removed itself.
  struct Case {
    const char* step_name;
    Step step;
    const char* entry;
  } cases[] = {
      {"output", output, "readonly"},
      {"output", output, "dir"},
      {"output", output, "dirlink"},
      {"output", output, "fifo"},
      {"input", input, "dir"},
      {"input", input, "fifo"},
      {"remove", remove_file, "readonly"},
      {"remove", remove_file, "dir"},
      {"remove", remove_file, "fifo"},
      {"copy", copy_onto, "readonly"},
      {"copy", copy_onto, "dir"},
      {"copy", copy_onto, "dirlink"},
      {"copy", copy_onto, "fifo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step_name) + " " + c.entry);
    EXPECT_EQ(c.step(path(c.entry)), Error::kPathFileAccessError);
    EXPECT_TRUE(present(c.entry));
  }
  EXPECT_EQ(contents("readonly"), "kept");
  // A refused copy must not leave its temporary file here either.
  EXPECT_EQ(names(), (std::vector<std::string>{"dir", "dirlink", "fifo", "readonly", "source"}));
}

// Nothing is written through a link: not into a file it points to, inside the directory or out
// of it, and not to create the target of a dangling one. The link stays as it was.
TEST_F(HostFileTest, OpenForOutputRefusesALink) {
  test_support::TempDir outside("host_file_outside");
  test_support::write_file(outside.host("kept.txt"), "outside");
  make_file("real.txt", "inside");
  struct Case {
    const char* link;
    std::string target;
  } cases[] = {
      {"to_outside", outside.host("kept.txt")},
      {"to_inside", "real.txt"},
      {"dangling", "elsewhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    ASSERT_EQ(::symlink(c.target.c_str(), path(c.link).c_str()), 0);
    int fd = -1;
    EXPECT_EQ(open_for_output(path(c.link), &fd), Error::kPathFileAccessError);
    // The refusal comes before the descriptor is set, so the caller's value stands.
    EXPECT_EQ(fd, -1);
    EXPECT_TRUE(fs::is_symlink(path(c.link)));
    EXPECT_EQ(fs::read_symlink(path(c.link)).string(), c.target);
  }
  EXPECT_EQ(test_support::read_file(outside.host("kept.txt")), "outside");
  EXPECT_EQ(contents("real.txt"), "inside");
  EXPECT_FALSE(present("elsewhere"));
}

TEST_F(HostFileTest, RemoveFileTakesALinkAndLeavesItsTarget) {
  make_file("real.txt", "text");
  ASSERT_EQ(::symlink("real.txt", path("link.txt").c_str()), 0);
  EXPECT_EQ(remove_file(path("link.txt")), Error::kNone);
  EXPECT_EQ(remove_file(path("missing.txt")), Error::kFileNotFound);
  EXPECT_EQ(names(), std::vector<std::string>{"real.txt"});
}

TEST_F(HostFileTest, RemoveDirectoryAt) {
  ASSERT_EQ(::mkdir(path("empty").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(path("full").c_str(), 0755), 0);
  make_file("full/file", "x");
  ASSERT_EQ(::mkdir(path("target").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("target", path("link").c_str()), 0);
  make_file("plain", "x");

  // "full" fails in rmdir because it isn't empty, "plain" because it is no directory, while "link"
  // is turned away before rmdir is tried. "missing" counts as gone since it was never there.
  struct Case {
    const char* name;
    Error expected;
    bool gone;
  } cases[] = {
      {"empty", Error::kNone, true},           {"full", Error::kPathFileAccessError, false},
      {"link", Error::kPathNotFound, false},   {"plain", Error::kPathNotFound, false},
      {"missing", Error::kPathNotFound, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(remove_directory_at(path(c.name)), c.expected);
    EXPECT_EQ(present(c.name), !c.gone);
  }
  EXPECT_TRUE(present("target"));
}

TEST_F(HostFileTest, CopyFileReplacesTheTargetAndKeepsItsPermissions) {
  make_file("site.nfo", "fresh");
  // Longer than "fresh", so that leftover bytes would show if the old file were merely
  // overwritten; 0600 differs from the 0644 of a new file, so a kept mode can be told from a
  // default one.
  make_file("old.nfo", "an older and much longer text", 0600);
  ASSERT_EQ(::symlink("site.nfo", path("linked.nfo").c_str()), 0);

  struct Case {
    const char* target;
    mode_t mode;
  } cases[] = {
      {"old.nfo", 0600}, {"new.nfo", 0644},  // a new copy: 0666 less the umask
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(copy_file(path("linked.nfo"), path(c.target)), Error::kNone);
    EXPECT_EQ(contents(c.target), "fresh");
    EXPECT_EQ(mode_of(c.target), c.mode);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"linked.nfo", "new.nfo", "old.nfo", "site.nfo"}));
}

TEST_F(HostFileTest, FailedCopyLeavesTheTargetAndNoTemporaryFile) {
  make_file("site.nfo", "fresh");
  make_file("target", "before");
  // The cases fail at successive points: opening the source, reading it, and opening the target's
  // directory. In the last, the missing target first passes for a new file, and only the open of
  // "nowhere" reports the path.
  struct Case {
    const char* what;
    std::string from;
    std::string to;
    Error expected;
  } cases[] = {
      {"missing source", path("missing"), path("target"), Error::kFileNotFound},
      // A regular file whose reads fail: the temporary copy exists when the failure comes.
      {"failing read", "/proc/self/mem", path("target"), Error::kDeviceIoError},
      {"missing directory", path("site.nfo"), path("nowhere/target"), Error::kPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(copy_file(c.from, c.to), c.expected);
    EXPECT_EQ(contents("target"), "before");
    EXPECT_EQ(names(), (std::vector<std::string>{"site.nfo", "target"}));
  }
}

}  // namespace
}  // namespace platform
