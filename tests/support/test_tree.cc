/*
 * Lays out and inspects entries in a scratch directory, each named relative to its root. Every
 * path goes through host(), and a step that fails throws, so a test doesn't carry on with a
 * half-built tree.
 */
#include "tests/support/test_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/view/host_path.h"

namespace test_support {
namespace {

void check(bool ok, std::string_view what) {
  if (!ok) throw std::runtime_error("test tree: " + std::string(what));
}

}  // namespace

std::string TestTree::host(std::string_view rel) const {
  return root_.host(rel);
}

platform::DosDir TestTree::dos_dir(std::string_view rel) const {
  platform::DosDir dir;
  check(platform::dos_dir_of_host(host(rel), &dir) == platform::Error::kNone, "dos_dir_of_host");
  return dir;
}

// Makes one level only: "a/b" needs "a" first, and a name already taken throws.
void TestTree::make_dir(std::string_view rel) const {
  check(mkdir(host(rel).c_str(), 0755) == 0, "mkdir");
}

void TestTree::make_file(std::string_view rel, std::string_view contents) const {
  write_file(host(rel), contents);
}

// The target is stored as given, not resolved against the tree, so it may be relative or dangling.
void TestTree::make_link(std::string_view rel, std::string_view points_to) const {
  check(symlink(std::string(points_to).c_str(), host(rel).c_str()) == 0, "symlink");
}

void TestTree::make_fifo(std::string_view rel) const {
  check(mkfifo(host(rel).c_str(), 0644) == 0, "mkfifo");
}

void TestTree::make_read_only(std::string_view rel) const {
  check(chmod(host(rel).c_str(), 0444) == 0, "chmod");
}

void TestTree::set_mtime(std::string_view rel, std::int64_t seconds) const {
  // The first entry is the access time, the second the modification time; a link's own times are
  // set, not its target's.
  const struct timespec times[2] = {{static_cast<time_t>(seconds), 0},
                                    {static_cast<time_t>(seconds), 0}};
  check(utimensat(AT_FDCWD, host(rel).c_str(), times, AT_SYMLINK_NOFOLLOW) == 0, "utimensat");
}

bool TestTree::exists(std::string_view rel) const {
  // lstat doesn't follow links, so a dangling link counts as existing.
  struct stat st {};
  return lstat(host(rel).c_str(), &st) == 0;
}

std::string TestTree::read(std::string_view rel) const {
  return read_file(host(rel));
}

}  // namespace test_support
