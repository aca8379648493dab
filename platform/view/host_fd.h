// Host file descriptors: one owner that closes it, and reading and writing with DOS errors
// (interrupted calls are retried; a disk that takes fewer bytes than written is full).
#pragma once

#include <cstddef>

#include "platform/dos/dos_error.h"

namespace platform {

// Owns one descriptor and closes it when it goes; -1 holds nothing.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  // Gives the descriptor up without closing it.
  int release();
  // Closes what it holds and takes `fd`.
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

// Closes the descriptor; an interrupted close has still closed it.
Error close_fd(UniqueFd fd);
// Reads up to `size` bytes; *got is 0 at the end of the file.
Error read_some(int fd, char* buffer, std::size_t size, std::size_t* got);
// Writes all `size` bytes, as many calls as it takes; kDiskFull when the disk takes fewer.
Error write_all(int fd, const char* data, std::size_t size);

}  // namespace platform
