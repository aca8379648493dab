// Test support: a scratch directory tree on the host, removed at the end, with the steps the
// interpreter's tests need to lay out files, and a guard that restores the working directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_fs.h"

namespace interpreter {

class TestTree {
 public:
  TestTree();  // a fresh directory under TMPDIR, by its physical path
  ~TestTree();
  TestTree(const TestTree&) = delete;
  TestTree& operator=(const TestTree&) = delete;

  // Host path of `rel` (slash-separated) inside the tree; "" is the tree itself.
  std::string host(std::string_view rel) const;
  // The DOS view of a directory of the tree.
  platform::DosDir dos_dir(std::string_view rel = "") const;

  void make_dir(std::string_view rel) const;
  void make_file(std::string_view rel, std::string_view contents) const;
  void make_link(std::string_view rel, std::string_view points_to) const;
  void make_read_only(std::string_view rel) const;
  // Sets the modification time, seconds since the epoch.
  void set_mtime(std::string_view rel, std::int64_t seconds) const;

  bool exists(std::string_view rel) const;
  std::string read(std::string_view rel) const;

 private:
  std::string root_;
};

// Restores the working directory on destruction, for tests that run CD.
class CwdGuard {
 public:
  CwdGuard();
  ~CwdGuard();
  CwdGuard(const CwdGuard&) = delete;
  CwdGuard& operator=(const CwdGuard&) = delete;

 private:
  std::string saved_;
};

}  // namespace interpreter
