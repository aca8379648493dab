/*
 * Walks a host path from "/" while building the matching DOS directory. The open handle and the
 * DosDir advance together, so each DOS name is looked up in the directory actually reached. Any
 * failure comes back as kPathNotFound, with `out` untouched.
 */
#include "platform/view/host_path.h"

#include <string_view>
#include <utility>

#include "platform/view/dos_path.h"
#include "platform/view/entry_lookup.h"
#include "platform/view/host_dir.h"

namespace platform {

Error dos_dir_of_host(const std::string& host_path, DosDir* out) {
  if (host_path.empty() || host_path.front() != '/') return Error::kPathNotFound;
  OpenDir dir;
  dir.dir = root_dir();
  UniqueFd root;
  if (open_root(&root) != Error::kNone) return Error::kPathNotFound;
  dir.fd = std::move(root);
  std::string_view rest = host_path;
  while (!rest.empty()) {
    const std::size_t sep = rest.find('/');
    const std::string part(rest.substr(0, sep));
    rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
    if (part.empty() || part == ".") continue;
    UniqueFd next;
    if (part == "..") {
      // At the root ".." stays put, so "/../a" gives the same result as "/a".
      if (dir.dir.is_root()) continue;
      if (open_parent(dir.fd.get(), &next) != Error::kNone) return Error::kPathNotFound;
      dir.dir = parent_of(dir.dir);
    } else {
      std::string dos_name;
      if (dos_name_of_subdirectory(dir.fd.get(), part, &dos_name) != Error::kNone ||
          open_subdirectory(dir.fd.get(), part, &next) != Error::kNone) {
        return Error::kPathNotFound;
      }
      dir.dir = child_dir(dir.dir, dos_name, part);
    }
    // Moved last, because both lookups above need the parent's handle still open.
    dir.fd = std::move(next);
  }
  *out = std::move(dir.dir);
  return Error::kNone;
}

}  // namespace platform
