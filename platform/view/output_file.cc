/*
 * Trims an output file's leftover old contents by the descriptor's own offset, just before closing
 * it.
 */
#include "platform/view/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Cuts the file behind `fd` at its offset when it reaches further.
Error cut_at_offset(int fd) {
  const off_t written = ::lseek(fd, 0, SEEK_CUR);
  struct stat st;
  if (written < 0 || ::fstat(fd, &st) != 0) return error_from_errno(errno, FileStep::kWrite);
  // With 100 old bytes and 40 written, the offset is 40 and the last 60 bytes go.
  if (S_ISREG(st.st_mode) && st.st_size > written && ::ftruncate(fd, written) != 0) {
    return error_from_errno(errno, FileStep::kWrite);
  }
  return Error::kNone;
}

}  // namespace

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  (void)close();
  fd_ = std::move(other.fd_);
  at_close_ = other.at_close_;
  return *this;
}

Error OutputFile::close() {
  if (fd_.get() < 0) return Error::kNone;
  const Error cut = at_close_ == AtClose::kCut ? cut_at_offset(fd_.get()) : Error::kNone;
  const Error closed = close_fd(std::move(fd_));
  // The close is attempted even after a failed cut, whose error then takes precedence.
  return cut != Error::kNone ? cut : closed;
}

}  // namespace platform
