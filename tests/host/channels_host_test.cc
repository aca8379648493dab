/*
 * Builds a small real directory, makes it the working directory and tries to open each listed name
 * as channel 1 through a HostEnv. Every case must give its listed error and leave the channel
 * closed.
 */
#include "common/channels.h"

#include <gtest/gtest.h>

#include "platform/host/host_env.h"
#include "tests/support/cwd_guard.h"
#include "tests/support/test_tree.h"

namespace common {
namespace {

using platform::Error;

// What naming and opening a file report comes from the DOS view of a real directory.
TEST(ChannelHostTest, NamingAndOpeningErrorsComeFromTheDosView) {
  test_support::CwdGuard guard;
  test_support::TestTree tree;
  tree.make_file("ro.txt", "ro");
  tree.make_read_only("ro.txt");
  tree.make_dir("SUB");
  tree.make_fifo("pipe");
  guard.enter(tree.host(""));
  platform::HostEnv env;
  const struct {
    const char* name;
    bool output;
    Error error;
  } cases[] = {
      {"none.txt", false, Error::kFileNotFound},    {"*.txt", false, Error::kBadFileName},
      {"no\\o.txt", true, Error::kPathNotFound},    {"ro.txt", true, Error::kPathFileAccessError},
      {"SUB", true, Error::kPathFileAccessError},   {"SUB", false, Error::kPathFileAccessError},
      {"pipe", false, Error::kPathFileAccessError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new table for each case keeps channel 1 free, so no case depends on the one before it.
    ChannelTable channels(env);
    EXPECT_EQ(c.output ? channels.open_output(c.name, 1) : channels.open_input(c.name, 1), c.error);
    EXPECT_FALSE(channels.is_open(1));
  }
  // The refused open for output must not have emptied the read-only file.
  EXPECT_EQ(tree.read("ro.txt"), "ro");
}

}  // namespace
}  // namespace common
