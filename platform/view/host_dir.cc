/*
 * Turns names and paths into directory descriptors; the single-step openers share one openat call
 * and its error mapping. open_host_directory chains them, looking each component up in the handle
 * opened just before. `out` is written only on success.
 */
#include "platform/view/host_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/view/kernel_calls.h"

namespace platform {
namespace {

// A directory the user may search but not read still gets a handle to look names up in.
Error open_directory_at(int dir_fd, const char* name, int no_follow, UniqueFd* out) {
  const int flags = O_DIRECTORY | O_CLOEXEC | no_follow;
  int fd = ::openat(dir_fd, name, O_RDONLY | flags);
  // After a retry, the errno mapped below is the second call's, not the EACCES that led here.
  if (fd < 0 && errno == EACCES) fd = ::openat(dir_fd, name, O_PATH | flags);
  if (fd < 0) return error_from_errno(errno, FileStep::kOpenDirectory);
  out->reset(fd);
  return Error::kNone;
}

}  // namespace

Error open_subdirectory(int dir_fd, std::string_view host_name, UniqueFd* out) {
  // Keeps the lookup to one step down: with a slash, openat would resolve several components, and
  // O_NOFOLLOW guards only the last.
  if (host_name.empty() || host_name == "." || host_name == ".." ||
      host_name.find('/') != std::string_view::npos) {
    return Error::kPathNotFound;
  }
  return open_directory_at(dir_fd, std::string(host_name).c_str(), O_NOFOLLOW, out);
}

Error open_parent(int dir_fd, UniqueFd* out) {
  return open_directory_at(dir_fd, "..", O_NOFOLLOW, out);
}

Error open_root(UniqueFd* out) {
  return open_directory_at(AT_FDCWD, "/", 0, out);
}

Error open_host_directory(std::string_view host_path, UniqueFd* out) {
  UniqueFd dir;
  const Error start =
      host_path.starts_with('/') ? open_root(&dir) : open_directory_at(AT_FDCWD, ".", 0, &dir);
  if (start != Error::kNone) return start;
  while (!host_path.empty()) {
    const std::size_t sep = host_path.find('/');
    const std::string_view part = host_path.substr(0, sep);
    // "/a//b" yields "", "a", "", "b", and the empty parts are skipped. An empty path never enters
    // the loop and gives the working directory.
    host_path = sep == std::string_view::npos ? std::string_view() : host_path.substr(sep + 1);
    if (part.empty() || part == ".") continue;
    UniqueFd next;
    const Error e =
        part == ".." ? open_parent(dir.get(), &next) : open_subdirectory(dir.get(), part, &next);
    if (e != Error::kNone) return e;
    // Closes the directory just left, so a deep path holds at most two descriptors at once.
    dir = std::move(next);
  }
  *out = std::move(dir);
  return Error::kNone;
}

Error duplicate(int fd, UniqueFd* out) {
  const int copy = kernel_duplicate(fd);
  if (copy < 0) return error_from_errno(errno, FileStep::kOpenDirectory);
  out->reset(copy);
  return Error::kNone;
}

}  // namespace platform
