// A scratch directory tree on the host, removed at the end, with the steps the tests of the DOS
// view and of the interpreter need to lay out files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos_fs.h"
#include "tests/support/temp_dir.h"

namespace test_support {

class TestTree {
 public:
  // Host path of `rel` (slash-separated) inside the tree; "" is the tree itself.
  std::string host(std::string_view rel) const;
  // The DOS view of a directory of the tree.
  platform::DosDir dos_dir(std::string_view rel = "") const;

  void make_dir(std::string_view rel) const;
  void make_file(std::string_view rel, std::string_view contents) const;
  void make_link(std::string_view rel, std::string_view points_to) const;
  void make_fifo(std::string_view rel) const;
  void make_read_only(std::string_view rel) const;
  // Sets the modification time, seconds since the epoch.
  void set_mtime(std::string_view rel, std::int64_t seconds) const;

  bool exists(std::string_view rel) const;
  std::string read(std::string_view rel) const;

 private:
  TempDir root_{"interp"};  // a fresh directory, by its physical path
};

}  // namespace test_support
