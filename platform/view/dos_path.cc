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

// `dir` itself, its handle borrowed.
void borrow(const OpenDir& dir, OpenDir* out) {
  out->dir = dir.dir;
  out->names = dir.names;
  out->fd = DirHandle::borrow(dir.fd.get());
  out->id.reset();
  out->lender = &dir;
}

// The file of an entry found in `dir`.
DosFile existing_file(const OpenDir& dir, DosEntry entry) {
  DosFile file;
  file.dir = dir.dir;
  file.exists = true;
  file.dos_name = entry.dos_name;
  file.host_path = join_host(dir.dir.host, entry.host_name);
  file.entry = std::move(entry);
  return file;
}

// The entry a part of a path names in `dir`: one in quotes is first the entry of exactly that
// host name, then the one that shows under it as a DOS name.
Error find_part(const OpenDir& dir, const TypedPart& part, DosEntry* entry) {
  if (part.quoted) {
    const Error found = find_host_entry(dir.fd.get(), part.name, entry, dir.names, dir.known_id());
    if (found != Error::kFileNotFound) return found;
  }
  return find_entry(dir.fd.get(), part.name, entry, dir.names, dir.known_id());
}

// One step of a path: "." stays, ".." goes up (the root is its own parent), a name goes down
// into the subdirectory that shows under it (open_subdirectory opens nothing else, a link
// never).
Error step(OpenDir* dir, const TypedPart& part) {
  if (part.name == ".") return Error::kNone;
  UniqueFd next;
  if (part.name == "..") {
    if (dir->dir.is_root()) return Error::kNone;
    if (Error e = open_parent(dir->fd.get(), &next); e != Error::kNone) {
      return resource_error_or(e, Error::kPathNotFound);
    }
    dir->dir = parent_of(dir->dir);
    dir->id.reset();
    dir->lender = nullptr;
  } else {
    DosEntry entry;
    HostStatus opened;
    Error e = find_part(*dir, part, &entry);
    pause_point("step", part.name);
    // Only a directory is opened: any other entry (a link among them) would be refused.
    if (e == Error::kNone && !entry.is_directory()) e = Error::kPathNotFound;
    if (e == Error::kNone) e = open_subdirectory(dir->fd.get(), entry.host_name, &next);
    if (e != Error::kNone) return resource_error_or(e, Error::kPathNotFound);
    // What was opened must be the entry found: one put in its place meanwhile is not entered.
    if (!status_of(next.get(), &opened)) return error_from_errno(errno, FileStep::kOpenDirectory);
    if (!same_entry(identity_of(opened), entry.identity)) return Error::kPathNotFound;
    dir->dir = child_dir(dir->dir, entry.dos_name, entry.host_name);
    dir->id = DirIdentity{entry.identity.device, entry.identity.inode};
    dir->lender = nullptr;
  }
  dir->fd = std::move(next);
  return Error::kNone;
}

// The file a quoted name names in `dir`: the entry of exactly that host name, or else the one
// that shows under it as a DOS name; a missing one is made under the name as typed. A name of
// blanks alone names nothing.
Error name_quoted_file(const OpenDir& dir, const std::string& name, DosFile* out) {
  if (trim_trailing_blanks(name).empty() || has_wildcards(name)) return Error::kBadFileName;
  if (is_valid_dos_name(name)) {
    DosEntry entry;
    const Error found = find_host_entry(dir.fd.get(), name, &entry, dir.names, dir.known_id());
    if (found == Error::kNone) {
      *out = existing_file(dir, std::move(entry));
      return Error::kNone;
    }
    if (found != Error::kFileNotFound) return found;
  }
  // A long name's only entry is the one spelled so.
  return name_file_as_host(dir, name, out);
}

}  // namespace

const DirIdentity* OpenDir::known_id() const {
  if (lender != nullptr) return lender->known_id();
  DirIdentity seen;
  if (!id && names != nullptr && directory_id(fd.get(), &seen)) id = seen;
  return id ? &*id : nullptr;
}

// "C:" alone is the current directory, as the drive's current directory is `cwd`. Empty parts
// (a trailing "\") are passed over.
Error resolve_directory(const OpenDir& cwd, std::string_view dos_path, OpenDir* out) {
  const TypedPath path = parse_typed_path(dos_path);
  if (path.drive.empty() && !path.rooted && path.parts.empty()) return Error::kPathNotFound;
  if (!path.drive.empty() && !is_host_drive(path.drive)) return Error::kPathNotFound;
  OpenDir dir;
  if (path.rooted) {
    dir.dir = root_dir();
    dir.names = cwd.names;
    UniqueFd root;
    if (Error e = open_root(&root); e != Error::kNone) {
      return resource_error_or(e, Error::kPathNotFound);
    }
    dir.fd = std::move(root);
  } else {
    borrow(cwd, &dir);
  }
  for (const TypedPart& part : path.parts) {
    if (Error e = step(&dir, part); e != Error::kNone) return e;
  }
  *out = std::move(dir);
  return Error::kNone;
}

// Every DOS name is a valid 8.3 name (aliases included), so one test covers wildcards, empty
// names and refused characters alike. The name is checked before the directory. A quoted last
// part may be a host name instead.
Error resolve_file(const OpenDir& cwd, std::string_view dos_path, DosFile* out, OpenDir* dir) {
  const PathParts parts = split_last_part(dos_path);
  const TypedPath typed = parse_typed_path(dos_path);
  const bool quoted = !typed.parts.empty() && typed.parts.back().quoted && !parts.last.empty() &&
                      parts.last != "\"";
  const std::string name = quoted ? typed.parts.back().name : to_upper(parts.last);
  if (quoted ? name.empty() || has_wildcards(name) : !is_valid_dos_name(name)) {
    return Error::kBadFileName;
  }
  if (!typed.drive.empty() && !is_host_drive(typed.drive)) return Error::kPathNotFound;

  OpenDir found;
  if (parts.directory.empty()) {
    borrow(cwd, &found);
  } else if (Error e = resolve_directory(cwd, parts.directory, &found); e != Error::kNone) {
    return resource_error_or(e, Error::kPathNotFound);
  }
  if (Error e = quoted ? name_quoted_file(found, name, out) : name_file(found, name, out);
      e != Error::kNone) {
    return e;
  }
  if (dir) *dir = std::move(found);
  return Error::kNone;
}

// A long name's alias goes by its host name alone, so a new file shows under the one it gets
// unless another alias clashes with it.
Error name_file_as_host(const OpenDir& dir, std::string_view host_name, DosFile* out) {
  if (!is_host_name(host_name)) return Error::kBadFileName;
  const std::string host(host_name);
  if (is_valid_dos_name(host)) {
    if (Error e = name_file(dir, host, out); e != Error::kNone || out->exists) return e;
    out->host_path = join_host(out->dir.host, host);
    return Error::kNone;
  }
  DosEntry entry;
  const Error found = find_host_entry(dir.fd.get(), host, &entry, dir.names, dir.known_id());
  if (found == Error::kNone) {
    *out = existing_file(dir, std::move(entry));
    return Error::kNone;
  }
  if (found != Error::kFileNotFound) return found;
  DosFile file;
  file.dir = dir.dir;
  file.dos_name = dos_alias(host, 1);
  file.host_path = join_host(file.dir.host, host);
  *out = std::move(file);
  return Error::kNone;
}

Error name_file(const OpenDir& dir, std::string_view dos_name, DosFile* out) {
  const std::string name = to_upper(trim_trailing_blanks(dos_name));
  if (!is_valid_dos_name(name)) return Error::kBadFileName;
  DosFile file;
  file.dir = dir.dir;
  const Error found = find_entry(dir.fd.get(), name, &file.entry, dir.names, dir.known_id());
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
