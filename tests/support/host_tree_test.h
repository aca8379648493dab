// A test fixture with a scratch host directory and the steps the DOS view's tests lay entries
// out with, by host name.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/dos/dos_fs.h"
#include "platform/view/host_path.h"
#include "tests/support/temp_dir.h"

namespace test_support {

class HostTreeTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return dir_.host(name); }
  void make_dir(const std::string& name) { ASSERT_EQ(mkdir(path(name).c_str(), 0755), 0) << name; }
  void make_file(const std::string& name, mode_t mode = 0644) {
    write_file(path(name), "data");
    ASSERT_EQ(chmod(path(name).c_str(), mode), 0) << name;
  }
  void make_link(const std::string& name, const std::string& target) {
    ASSERT_EQ(symlink(target.c_str(), path(name).c_str()), 0) << name;
  }

  // The DOS view of the scratch directory.
  platform::DosDir cwd() const {
    platform::DosDir dir;
    EXPECT_EQ(platform::dos_dir_of_host(dir_.host(), &dir), platform::Error::kNone);
    return dir;
  }

  TempDir dir_{"dosfs"};
};

}  // namespace test_support
