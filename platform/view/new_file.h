// A file that gets its name only once it is whole, so that a copy that fails or is killed
// halfway leaves nothing behind. It is written as an unnamed file in the target's directory
// (O_TMPFILE) and linked in at the end: straight to its name when nothing is there, otherwise to
// a hidden temporary name that is renamed over the target at once. Where the file system or the
// process's privileges refuse the unnamed file or its link, the file is written under a hidden
// temporary name (".copy-" and six characters) and renamed over the target at the end.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>

#include "platform/dos/dos_error.h"
#include "platform/view/host_fd.h"

namespace platform {

// While it lives, the umask leaves the owner's bits alone, so that what is made meanwhile is
// born readable and writable by its owner (a directory searchable too): a DOS file is never
// born read-only, and its own creator can always delete it again. The other bits are the
// umask's as ever. The programs have one thread, so nothing else is made meanwhile.
class OwnerAccessKept {
 public:
  OwnerAccessKept();
  ~OwnerAccessKept();
  OwnerAccessKept(const OwnerAccessKept&) = delete;
  OwnerAccessKept& operator=(const OwnerAccessKept&) = delete;

 private:
  mode_t saved_;
};

class NewFile {
 public:
  // A file in the directory `dir_fd`, which must stay open while the file is written.
  explicit NewFile(int dir_fd) : dir_fd_(dir_fd) {}
  // A file not finished goes: an unnamed one with its descriptor, a named one by its name.
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Opens the file for writing, readable and writable by its owner only: unnamed where the
  // host allows, otherwise under a hidden temporary name.
  Error open();
  // Opens it under a hidden temporary name only.
  Error open_named();
  int fd() const { return fd_.get(); }
  // The finished file gets `mtime` as its modification time instead of the time it was written.
  void keep_modification_time(const timespec& mtime) { mtime_ = mtime; }

  // Gives the whole file `mode`, always with its owner's read and write, and the name `name` in
  // the directory, replacing the entry of that name (a link itself, never what it points to),
  // and closes it. With `exclusive`, an entry of that name is never replaced:
  // kPathFileAccessError.
  Error finish(const std::string& name, mode_t mode, bool exclusive = false);

 private:
  // Links the unnamed file to `name`; false with errno set when the host refuses.
  bool link_unnamed(const std::string& name);
  // Links the unnamed file to a hidden temporary name, which becomes temp_name_.
  Error link_temporary();
  // Writes what the unnamed file holds into a file under a hidden temporary name.
  Error rewrite_named();
  Error rename_temporary(const std::string& name, bool exclusive);

  const int dir_fd_;
  UniqueFd fd_;
  // Gives the file the kept modification time, if any.
  Error set_times();

  std::string temp_name_;  // empty while the file has no name
  std::optional<timespec> mtime_;
  bool finished_ = false;
};

}  // namespace platform
