#include "platform/view/dos_path.h"

#include <cerrno>
#include <string>
#include <utility>

#include "platform/dos/dos_name.h"
#include "platform/view/entry_lookup.h"
#include "platform/view/host_dir.h"
#include "platform/view/host_entry.h"
#include "platform/view/pause_point.h"

namespace platform {
namespace {

Error copy_of(const OpenDir& dir, OpenDir* out) {
  out->dir = dir.dir;
  out->names = dir.names;
  return duplicate(dir.fd.get(), &out->fd);
}

// One step of a path: "." stays, ".." goes up (the root is its own parent), a name goes down
// into the subdirectory that shows under it (open_subdirectory opens nothing else, a link
// never).
Error step(OpenDir* dir, std::string_view part) {
  if (part.empty() || part == ".") return Error::kNone;
  UniqueFd next;
  if (part == "..") {
    if (dir->dir.is_root()) return Error::kNone;
    if (Error e = open_parent(dir->fd.get(), &next); e != Error::kNone) {
      return resource_error_or(e, Error::kPathNotFound);
    }
    dir->dir = parent_of(dir->dir);
  } else {
    DosEntry entry;
    HostStatus opened;
    Error e = find_entry(dir->fd.get(), part, &entry, dir->names);
    pause_point("step", part);
    if (e == Error::kNone) e = open_subdirectory(dir->fd.get(), entry.host_name, &next);
    if (e != Error::kNone) return resource_error_or(e, Error::kPathNotFound);
    // What was opened must be the entry found: one put in its place meanwhile is not entered.
    if (!status_of(next.get(), &opened)) return error_from_errno(errno, FileStep::kOpenDirectory);
    if (!same_entry(identity_of(opened), entry.identity)) return Error::kPathNotFound;
    dir->dir = child_dir(dir->dir, entry.dos_name, entry.host_name);
  }
  dir->fd = std::move(next);
  return Error::kNone;
}

}  // namespace

// "C:" alone is the current directory, as the drive's current directory is `cwd`. Empty parts
// (a trailing "\") are passed over.
Error resolve_directory(const OpenDir& cwd, std::string_view dos_path, OpenDir* out) {
  const DrivePath path = split_drive(trim_trailing_blanks(dos_path));
  if (path.drive.empty() && path.rest.empty()) return Error::kPathNotFound;
  if (!path.drive.empty() && !is_host_drive(path.drive)) return Error::kPathNotFound;
  std::string_view rest = path.rest;
  OpenDir dir;
  if (rest.starts_with('\\')) {
    dir.dir = root_dir();
    dir.names = cwd.names;
    if (Error e = open_root(&dir.fd); e != Error::kNone) {
      return resource_error_or(e, Error::kPathNotFound);
    }
  } else if (Error e = copy_of(cwd, &dir); e != Error::kNone) {
    return resource_error_or(e, Error::kPathNotFound);
  }
  while (!rest.empty()) {
    const std::size_t sep = rest.find('\\');
    const std::string_view part = trim_trailing_blanks(rest.substr(0, sep));
    rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
    if (Error e = step(&dir, part); e != Error::kNone) return e;
  }
  *out = std::move(dir);
  return Error::kNone;
}

// Every DOS name is a valid 8.3 name (aliases included), so one test covers wildcards, empty
// names and refused characters alike. The name is checked before the directory.
Error resolve_file(const OpenDir& cwd, std::string_view dos_path, DosFile* out, OpenDir* dir) {
  const PathParts parts = split_last_part(dos_path);
  const std::string name = to_upper(parts.last);
  if (!is_valid_dos_name(name)) return Error::kBadFileName;

  OpenDir found;
  const Error located = !parts.directory.empty() ? resolve_directory(cwd, parts.directory, &found)
                                                 : copy_of(cwd, &found);
  if (located != Error::kNone) return resource_error_or(located, Error::kPathNotFound);
  if (Error e = name_file(found, name, out); e != Error::kNone) return e;
  if (dir) *dir = std::move(found);
  return Error::kNone;
}

Error name_file(const OpenDir& dir, std::string_view dos_name, DosFile* out) {
  const std::string name = to_upper(trim_trailing_blanks(dos_name));
  if (!is_valid_dos_name(name)) return Error::kBadFileName;
  DosFile file;
  file.dir = dir.dir;
  const Error found = find_entry(dir.fd.get(), name, &file.entry, dir.names);
  // Another entry under a name the run's table holds: no step may take it for the one named.
  // Nor is a name that could not be looked up for want of descriptors or memory a missing one.
  if (found == Error::kPathFileAccessError || is_resource_error(found)) return found;
  if (found == Error::kNone) {
    file.exists = true;
    file.dos_name = file.entry.dos_name;
    file.host_path = join_host(file.dir.host, file.entry.host_name);
  } else {
    file.entry = DosEntry();
    file.dos_name = name;
    file.host_path = join_host(file.dir.host, to_lower(name));
  }
  *out = std::move(file);
  return Error::kNone;
}

}  // namespace platform
