/*
 * Checks write_all, read_some and UniqueFd against real descriptors: /dev/full for a disk without
 * room, and pipes for data and ownership.
 */
#include "platform/view/host_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(HostFdTest, WriteToAFullDiskIsDiskFull) {
  UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
  ASSERT_GE(full.get(), 0);
  EXPECT_EQ(write_all(full.get(), "x", 1), Error::kDiskFull);
}

TEST(HostFdTest, ReadSomeGetsWhatWriteAllWroteThenTheEnd) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  UniqueFd read_end(fds[0]);
  UniqueFd write_end(fds[1]);
  ASSERT_EQ(write_all(write_end.get(), "line\r\n", 6), Error::kNone);
  // While a write end is open, a read from the empty pipe waits; closing it makes the second read
  // return 0.
  write_end.reset();

  char buffer[16];
  std::size_t got = 0;
  ASSERT_EQ(read_some(read_end.get(), buffer, sizeof buffer, &got), Error::kNone);
  EXPECT_EQ(std::string(buffer, got), "line\r\n");
  ASSERT_EQ(read_some(read_end.get(), buffer, sizeof buffer, &got), Error::kNone);
  EXPECT_EQ(got, 0u);
}

TEST(HostFdTest, UniqueFdClosesWhatItHoldsUnlessReleased) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  { UniqueFd closed(fds[0]); }
  // F_GETFD fails on a number that is not open, which shows that the destructor closed it.
  EXPECT_EQ(::fcntl(fds[0], F_GETFD), -1);

  int kept = -1;
  {
    UniqueFd released(fds[1]);
    kept = released.release();
  }
  EXPECT_NE(::fcntl(kept, F_GETFD), -1);
  ::close(kept);
}

}  // namespace
}  // namespace platform
