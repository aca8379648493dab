// DOS paths resolved in the DOS view, one component at a time through directory handles
// (host_dir.h): a link is never followed, whatever it points to.
#pragma once

#include <optional>
#include <string_view>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_fs.h"
#include "platform/view/host_dir.h"
#include "platform/view/host_fd.h"

namespace platform {

class NameTable;

// A directory of the DOS view with a handle on it, and the run's name table that names are
// looked up in below it (none: every name is settled from the host, see entry_lookup.h). The
// handle of one reached from a current directory without a step away from it is that
// directory's own, borrowed (see DirHandle): it lives no longer than the view it came from.
struct OpenDir {
  DosDir dir;
  DirHandle fd;
  NameTable* names = nullptr;
  // The identity of the directory `fd` holds, set and cleared with `fd`: seen as the handle was
  // opened, or else asked of the host at the first lookup in the run's table.
  mutable std::optional<DirIdentity> id;
  // The directory whose handle `fd` borrows, which keeps the identity for every borrower.
  const OpenDir* lender = nullptr;

  // That identity for the table's lookups; null without a table, or when the host can't say.
  const DirIdentity* known_id() const;
};

// The directory that a DOS path names from `cwd`: absolute ("C:\A\B", "\A"), relative
// ("A\B", "A "), "..", "." and "\"; "C:" alone is `cwd`. kPathNotFound when a part is missing
// or is not a directory, for another drive and for "".
Error resolve_directory(const OpenDir& cwd, std::string_view dos_path, OpenDir* out);

// The file that a DOS path names from `cwd`: its directory must exist, the file need not; `dir`
// (when given) gets the directory. kBadFileName for wildcards, an empty name or characters DOS
// does not accept; kPathNotFound when the directory part does not resolve;
// kPathFileAccessError when another entry stands under a name the run's table holds (see
// find_entry).
Error resolve_file(const OpenDir& cwd, std::string_view dos_path, DosFile* out,
                   OpenDir* dir = nullptr);

// The file `dos_name` (a plain name) of the directory `dir`, as resolve_file names it.
Error name_file(const OpenDir& dir, std::string_view dos_name, DosFile* out);

// The file that a copy made under the host name `host_name` becomes in `dir`. A name of 8.3
// form names the entry that shows under its DOS name, whatever that entry's own spelling, and
// any other the entry of exactly that host name; a missing one is made under `host_name`
// itself. kBadFileName when `host_name` is no name of an entry ("", "." and "..", or holding
// "/").
Error name_file_as_host(const OpenDir& dir, std::string_view host_name, DosFile* out);

}  // namespace platform
