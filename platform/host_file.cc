// Entries that are neither regular files nor links to them (directories, devices, FIFOs,
// sockets) are refused as denied access: they are never opened, so a FIFO can't block a step.
// Writing refuses links as well, so no step leaves the tree through one.
#include "platform/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/host_fd.h"
#include "platform/new_file.h"

namespace platform {
namespace {

// Root passes the kernel's permission checks, so the owner's write bit is looked at here.
bool is_read_only(const struct stat& st) {
  return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// Refuses what a file step must not open or replace: anything but a writable regular file.
bool refused_for_output(const struct stat& st) {
  return !S_ISREG(st.st_mode) || is_read_only(st);
}

// Opens an entry that a stat showed to be a regular file. Something may have taken its place
// since: O_NONBLOCK keeps a FIFO from blocking the open and fstat refuses it.
Error open_existing(const std::string& host_path, int flags, FileStep step, int* fd) {
  UniqueFd opened(::open(host_path.c_str(), flags | O_CLOEXEC | O_NONBLOCK));
  if (opened.get() < 0) return error_from_errno(errno, step);
  struct stat st;
  if (::fstat(opened.get(), &st) != 0) return error_from_errno(errno, step);
  bool output = (flags & O_ACCMODE) != O_RDONLY;
  if (!S_ISREG(st.st_mode) || (output && is_read_only(st))) return Error::kPathFileAccessError;
  int status = ::fcntl(opened.get(), F_GETFL);
  if (status < 0 || ::fcntl(opened.get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
    return error_from_errno(errno, step);
  }
  *fd = opened.release();
  return Error::kNone;
}

mode_t current_umask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The permission bits a copy onto `to` gets: those of the file it replaces, or, for a new
// file, what a newly created file gets (0666 less the umask).
Error copy_mode(const std::string& to, mode_t* mode) {
  struct stat st;
  if (::stat(to.c_str(), &st) == 0) {
    if (refused_for_output(st)) return Error::kPathFileAccessError;
    *mode = st.st_mode & 0777;
    return Error::kNone;
  }
  if (errno != ENOENT) return error_from_errno(errno, FileStep::kOpenOutput);
  *mode = 0666 & ~current_umask();
  return Error::kNone;
}

Error copy_contents(int in, int out) {
  char buffer[64 * 1024];
  for (;;) {
    std::size_t got = 0;
    if (Error e = read_some(in, buffer, sizeof buffer, &got); e != Error::kNone) return e;
    if (got == 0) return Error::kNone;
    if (Error e = write_all(out, buffer, got); e != Error::kNone) return e;
  }
}

}  // namespace

Error open_for_input(const std::string& host_path, int* fd) {
  struct stat st;
  if (::stat(host_path.c_str(), &st) != 0) return error_from_errno(errno, FileStep::kOpenInput);
  if (!S_ISREG(st.st_mode)) return Error::kPathFileAccessError;
  return open_existing(host_path, O_RDONLY, FileStep::kOpenInput, fd);
}

// Nothing is ever written through a link, wherever it points: lstat refuses one that is there,
// and O_NOFOLLOW (ELOOP) or O_EXCL (EEXIST) one that takes the file's place before the open.
Error open_for_output(const std::string& host_path, int* fd) {
  struct stat st;
  if (::lstat(host_path.c_str(), &st) == 0) {
    if (refused_for_output(st)) return Error::kPathFileAccessError;
    return open_existing(host_path, O_WRONLY | O_NOFOLLOW, FileStep::kOpenOutput, fd);
  }
  if (errno != ENOENT) return error_from_errno(errno, FileStep::kOpenOutput);
  *fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (*fd < 0) return error_from_errno(errno, FileStep::kOpenOutput);
  return Error::kNone;
}

Error remove_file(const std::string& host_path) {
  struct stat st;
  if (::lstat(host_path.c_str(), &st) != 0) return error_from_errno(errno, FileStep::kRemoveFile);
  // A link goes itself, whatever it points to; anything else must be a writable file.
  if (!S_ISLNK(st.st_mode) && refused_for_output(st)) return Error::kPathFileAccessError;
  if (::unlink(host_path.c_str()) != 0) return error_from_errno(errno, FileStep::kRemoveFile);
  return Error::kNone;
}

Error remove_directory_at(const std::string& host_path) {
  struct stat st;
  if (::lstat(host_path.c_str(), &st) != 0) {
    return error_from_errno(errno, FileStep::kRemoveDirectory);
  }
  if (S_ISLNK(st.st_mode)) return Error::kPathNotFound;
  if (::rmdir(host_path.c_str()) != 0) return error_from_errno(errno, FileStep::kRemoveDirectory);
  return Error::kNone;
}

// A link in the target's place is replaced by the copy, not written through.
Error copy_file(const std::string& from, const std::string& to) {
  int in_fd = -1;
  if (Error e = open_for_input(from, &in_fd); e != Error::kNone) return e;
  UniqueFd in(in_fd);
  mode_t mode = 0;
  if (Error e = copy_mode(to, &mode); e != Error::kNone) return e;

  const std::size_t slash = to.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : to.substr(0, slash);
  UniqueFd dir_fd(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (dir_fd.get() < 0) return error_from_errno(errno, FileStep::kOpenOutput);
  NewFile copy(dir_fd.get());
  if (Error e = copy.open(); e != Error::kNone) return e;
  if (Error e = copy_contents(in.get(), copy.fd()); e != Error::kNone) return e;
  return copy.finish(to.substr(slash + 1), mode);
}

}  // namespace platform
