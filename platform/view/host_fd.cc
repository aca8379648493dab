/*
 * Moves ownership of a descriptor so that one UniqueFd at a time closes it, and wraps close, read
 * and write to turn errno into an Error.
 */
#include "platform/view/host_fd.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

int UniqueFd::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

Error close_fd(UniqueFd fd) {
  // Released first, so that the destructor of fd does not close the same number again.
  if (::close(fd.release()) != 0 && errno != EINTR)
    return error_from_errno(errno, FileStep::kClose);
  return Error::kNone;
}

Error read_some(int fd, char* buffer, std::size_t size, std::size_t* got) {
  for (;;) {
    ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return Error::kNone;
    }
    if (errno != EINTR) return error_from_errno(errno, FileStep::kRead);
  }
}

Error write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return error_from_errno(errno, FileStep::kWrite);
    }
    // A write that takes nothing without an error can only mean the disk has no room.
    if (n == 0) return Error::kDiskFull;
    // After 4 of 10 bytes the loop goes on with the last 6; on an error the bytes already taken
    // stay written.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return Error::kNone;
}

}  // namespace platform
