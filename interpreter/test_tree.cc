/*
 * Lays out and removes a scratch directory on the host, and saves and restores the working
 * directory. The file steps take paths relative to root_, which host() turns into host paths. A
 * step that fails throws through check, so a test does not go on with a half-made tree.
 */
#include "interpreter/test_tree.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace interpreter {
namespace {

void check(bool ok, std::string_view what) {
  if (!ok) throw std::runtime_error("test tree: " + std::string(what));
}

// Called by nftw for each entry. A directory arrives as FTW_DP, after its contents, so rmdir finds
// it empty. Links are left out of the chmod because it would change the file they point to. A
// result other than 0 stops the walk.
int remove_entry(const char* path, const struct stat* st, int type, struct FTW*) {
  if (type == FTW_DP) return rmdir(path);
  if (type != FTW_SL && S_ISREG(st->st_mode)) chmod(path, 0644);
  return unlink(path);
}

}  // namespace

TestTree::TestTree() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/interp_XXXXXX";
  // mkdtemp replaces the X's in place, so it needs the string's own buffer.
  check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  char physical[PATH_MAX];
  // getcwd reports a path without links, so root_ has to be free of them too for the two to
  // compare equal.
  check(realpath(pattern.c_str(), physical) != nullptr, "realpath");
  root_ = physical;
}

TestTree::~TestTree() {
  // FTW_PHYS keeps the walk from following links, so what they point to outside the tree stays; at
  // most 16 directories are held open at once.
  nftw(root_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TestTree::host(std::string_view rel) const {
  return rel.empty() ? root_ : root_ + "/" + std::string(rel);
}

platform::DosDir TestTree::dos_dir(std::string_view rel) const {
  platform::DosDir dir;
  check(platform::dos_dir_of_host(host(rel), &dir) == platform::Error::kNone, "dos_dir_of_host");
  return dir;
}

void TestTree::make_dir(std::string_view rel) const {
  check(mkdir(host(rel).c_str(), 0755) == 0, "mkdir");
}

void TestTree::make_file(std::string_view rel, std::string_view contents) const {
  const int fd = open(host(rel).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  check(fd >= 0, "open");
  // The result is kept so that close runs even after a short write.
  const bool written =
      write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
  check(close(fd) == 0 && written, "write");
}

void TestTree::make_link(std::string_view rel, std::string_view points_to) const {
  check(symlink(std::string(points_to).c_str(), host(rel).c_str()) == 0, "symlink");
}

void TestTree::make_read_only(std::string_view rel) const {
  check(chmod(host(rel).c_str(), 0444) == 0, "chmod");
}

void TestTree::set_mtime(std::string_view rel, std::int64_t seconds) const {
  const struct timespec times[2] = {{static_cast<time_t>(seconds), 0},
                                    {static_cast<time_t>(seconds), 0}};
  // Without following links, a link gets the time itself and its target keeps its own.
  check(utimensat(AT_FDCWD, host(rel).c_str(), times, AT_SYMLINK_NOFOLLOW) == 0, "utimensat");
}

bool TestTree::exists(std::string_view rel) const {
  struct stat st {};
  // lstat looks at the link itself, so a link whose target is gone still exists.
  return lstat(host(rel).c_str(), &st) == 0;
}

std::string TestTree::read(std::string_view rel) const {
  const int fd = open(host(rel).c_str(), O_RDONLY);
  check(fd >= 0, "open for reading");
  std::string contents;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return contents;
}

CwdGuard::CwdGuard() {
  char path[PATH_MAX];
  check(getcwd(path, sizeof path) != nullptr, "getcwd");
  saved_ = path;
}

CwdGuard::~CwdGuard() {
  // A destructor must not throw, so check can't be used here; going on in the wrong directory
  // would upset later tests.
  if (chdir(saved_.c_str()) != 0) std::abort();
}

}  // namespace interpreter
