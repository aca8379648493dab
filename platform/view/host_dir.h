// Handles on host directories, each opened from the one above it without following a link, so
// that a directory swapped for a link between a check and its use is refused, never entered.
// A host short of descriptors or memory fails each with kTooManyFiles or kOutOfMemory, never
// as a missing directory.
#pragma once

#include <string_view>
#include <utility>

#include "platform/dos/dos_error.h"
#include "platform/view/host_fd.h"

namespace platform {

// The subdirectory `host_name` of the directory `dir_fd`. The handle can be read (listed) when
// the directory grants it and is a path-only handle otherwise. kPathNotFound when it is
// missing, a link or not a directory.
Error open_subdirectory(int dir_fd, std::string_view host_name, UniqueFd* out);
// The parent of the directory `dir_fd` (the root is its own parent).
Error open_parent(int dir_fd, UniqueFd* out);
// The host's "/".
Error open_root(UniqueFd* out);
// A directory by its host path, walked from "/" (or, for a relative path, from the working
// directory) one component at a time; no component may be a link.
Error open_host_directory(std::string_view host_path, UniqueFd* out);
// A second handle on the same directory.
Error duplicate(int fd, UniqueFd* out);

// The handle a step acts through: one of its own, which it closes, or one it borrows from a
// holder that outlives the step (the view's current directory), so that a lookup in the
// directory a step starts from costs no copy of its handle.
class DirHandle {
 public:
  DirHandle() = default;
  // Takes `own` over, so that a handle just opened is passed on as it is.
  DirHandle(UniqueFd own) : own_(std::move(own)) {}
  static DirHandle borrow(int fd) {
    DirHandle handle;
    handle.borrowed_ = fd;
    return handle;
  }

  int get() const { return own_.get() >= 0 ? own_.get() : borrowed_; }
  bool borrowed() const { return own_.get() < 0 && borrowed_ >= 0; }

 private:
  UniqueFd own_;
  int borrowed_ = -1;
};

}  // namespace platform
