#include "platform/view/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "platform/view/kernel_calls.h"
#include "platform/view/pause_point.h"

namespace platform {
namespace {

constexpr int kNameAttempts = 100;

// ".copy-" and six letters or digits, different on every call.
std::string temporary_name() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::uint64_t seed = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15u ^
                              static_cast<std::uint64_t>(std::time(nullptr));
  std::string name = ".copy-";
  for (int i = 0; i < 6; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    // The low bits of such a generator repeat quickly (the lowest just alternates), so the letter
    // comes from the high ones. The - 1 leaves out the string's closing NUL, giving 36 choices.
    name += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
  }
  return name;
}

std::string proc_path(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

Error copy_all(int from, int to) {
  char buffer[64 * 1024];
  for (off_t offset = 0;;) {
    // Reading by explicit offset matters: the descriptor's own position stands where the writing
    // ended, so a plain read would start there.
    const ssize_t got = ::pread(from, buffer, sizeof buffer, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return error_from_errno(errno, FileStep::kRead);
    if (got == 0) return Error::kNone;
    if (Error e = write_all(to, buffer, static_cast<std::size_t>(got)); e != Error::kNone) {
      return e;
    }
    offset += got;
  }
}

}  // namespace

// The umask can only be read by setting it, hence the passing 0. A umask of 0277 becomes 0077
// meanwhile.
OwnerAccessKept::OwnerAccessKept() : saved_(::umask(0)) {
  ::umask(saved_ & ~S_IRWXU);
}

// A umask that leaves the owner's bits alone is as it was already.
OwnerAccessKept::~OwnerAccessKept() {
  if ((saved_ & S_IRWXU) != 0) ::umask(saved_);
}

NewFile::~NewFile() {
  if (!finished_ && !temp_name_.empty()) ::unlinkat(dir_fd_, temp_name_.c_str(), 0);
}

// The unnamed file is reached through its descriptor alone, and finish gives it its bits before
// it gets a name, so the umask need not spare the owner's.
Error NewFile::open() {
  fd_.reset(::openat(dir_fd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (fd_.get() >= 0) return Error::kNone;
  return open_named();
}

Error NewFile::open_named() {
  const OwnerAccessKept owner;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = temporary_name();
    fd_.reset(
        ::openat(dir_fd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd_.get() >= 0) {
      temp_name_ = std::move(name);
      return Error::kNone;
    }
    if (errno != EEXIST) break;
  }
  return error_from_errno(errno, FileStep::kOpenOutput);
}

Error NewFile::finish(const std::string& name, mode_t mode, bool exclusive) {
  pause_point("written");
  if (::fchmod(fd_.get(), mode | S_IRUSR | S_IWUSR) != 0) {
    return error_from_errno(errno, FileStep::kWrite);
  }
  if (Error e = set_times(); e != Error::kNone) return e;
  if (temp_name_.empty()) {
    if (link_unnamed(name)) {
      finished_ = true;
      return close_fd(std::move(fd_));
    }
    if (errno == EEXIST && exclusive) return error_from_errno(errno, FileStep::kOpenOutput);
    // Something is there already: the rename replaces it in one step.
    Error e = errno == EEXIST ? link_temporary() : rewrite_named();
    if (e != Error::kNone) return e;
  }
  pause_point("linked");
  return rename_temporary(name, exclusive);
}

// A process without the privilege for AT_EMPTY_PATH links the file through its /proc entry.
bool NewFile::link_unnamed(const std::string& name) {
  if (::linkat(fd_.get(), "", dir_fd_, name.c_str(), AT_EMPTY_PATH) == 0) return true;
  // Returns before the second attempt so that finish() and link_temporary() see EEXIST, which they
  // treat differently from a refusal.
  if (errno == EEXIST) return false;
  return ::linkat(AT_FDCWD, proc_path(fd_.get()).c_str(), dir_fd_, name.c_str(),
                  AT_SYMLINK_FOLLOW) == 0;
}

Error NewFile::link_temporary() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = temporary_name();
    if (link_unnamed(name)) {
      temp_name_ = std::move(name);
      return Error::kNone;
    }
    if (errno != EEXIST) break;
  }
  return error_from_errno(errno, FileStep::kOpenOutput);
}

Error NewFile::rewrite_named() {
  UniqueFd unnamed = std::move(fd_);
  if (Error e = open_named(); e != Error::kNone) return e;
  if (Error e = copy_all(unnamed.get(), fd_.get()); e != Error::kNone) return e;
  struct stat st;
  if (::fstat(unnamed.get(), &st) != 0 || ::fchmod(fd_.get(), st.st_mode & 07777) != 0) {
    return error_from_errno(errno, FileStep::kWrite);
  }
  return set_times();
}

// The access time is the copy's own; only the modification time is a DOS file's date.
Error NewFile::set_times() {
  if (!mtime_) return Error::kNone;
  const timespec times[2] = {{0, UTIME_OMIT}, *mtime_};
  if (::futimens(fd_.get(), times) != 0) return error_from_errno(errno, FileStep::kWrite);
  return Error::kNone;
}

Error NewFile::rename_temporary(const std::string& name, bool exclusive) {
  if (Error e = close_fd(std::move(fd_)); e != Error::kNone) return e;
  if (kernel_rename(dir_fd_, temp_name_.c_str(), dir_fd_, name.c_str(),
                    exclusive ? kRenameNoReplace : 0) != 0) {
    return error_from_errno(errno, FileStep::kOpenOutput);
  }
  finished_ = true;
  return Error::kNone;
}

}  // namespace platform
