// DosView: the one owner of the DOS view of the host file system for one process. Every step
// that the interpreter's commands and the utilities take on the host's files and directories
// goes through it, and every rule about what a step may touch is stated here once (those
// decided from an entry alone in entry_rules.h):
//
//  - System entries (devices, FIFOs, sockets) are listed as files of size 0, but DEL, COPY, TYPE
//    and REN of one by name are refused; a wildcard never selects one, nor a directory.
//  - A directory is never deleted, copied, read or written as a file; only a real directory
//    (never a link) is entered, listed or removed as one.
//  - A read-only file (no owner's write permission, also for root) is never deleted, replaced
//    or written.
//  - A link is never entered, removed as a directory or written through; it is deleted itself,
//    replaced itself by a copy, and read through to the file it names.
//  - System entries (devices, FIFOs, sockets) are never opened.
//  - Wildcards, empty names and characters DOS does not accept name no file (kBadFileName).
//  - A host short of descriptors or memory fails a step with kTooManyFiles or kOutOfMemory,
//    never as an entry that is missing or can't be entered.
//
// Directories are reached one component at a time through handles opened without following
// links, from the current directory the view holds or from the drive's root, never by a host
// path string resolved again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/entry_rules.h"
#include "platform/view/dos_path.h"
#include "platform/view/host_fd.h"
#include "platform/view/output_file.h"

namespace platform {

// How open_output places an output file.
enum class OutputMode {
  kKeep,    // as it is, at its start
  kAppend,  // at its end
};

// How copy_files reads its sources.
enum class CopyMode {
  kBinary,  // every byte
  kText,    // up to the first Ctrl-Z of each source, one Ctrl-Z at the end of the copy
};

class DosView {
 public:
  // The view from `current`, reached by its host path ("." is the working directory). When the
  // host can't reach it, every step fails as for a missing path.
  explicit DosView(DosDir current);
  // The view from the working directory, which `current` names: the directory the process
  // holds, whatever its path leads to by now.
  static DosView of_working_directory(DosDir current);

  const DosDir& current() const { return current_.dir; }
  // Looks names up in the run's name table from now on, and fills it with every listing (see
  // entry_lookup.h); without one, every name is settled from the host. The table outlives the
  // view.
  void use_name_table(NameTable* names) { current_.names = names; }

  // Names, from the current directory: see dos_path.h.
  Error resolve_directory(std::string_view dos_path, DosDir* out) const;
  Error resolve_file(std::string_view dos_path, DosFile* out) const;
  // The directory at the absolute host path `host_path`, as dos_dir_of_host (host_path.h) finds
  // it: kPathNotFound when it is missing or a link stands on the way.
  Error resolve_host_directory(const std::string& host_path, DosDir* out) const;
  // The file `dos_name` in `dir`, as resolve_file names it.
  Error resolve_file_in(const DosDir& dir, std::string_view dos_name, DosFile* out) const;
  // The file a copy of `source` becomes in `dir`, named after the source's host name, or after
  // the one the wildcard target `pattern` makes of it as rename_by_host_pattern does ("": none),
  // so a long name stays long: an existing entry of that name is replaced under its own
  // spelling (see name_file_as_host in dos_path.h). kBadFileName when `pattern` makes no name.
  Error resolve_copy_target(const DosDir& dir, const DosFile& source, std::string_view pattern,
                            DosFile* out) const;
  // The file a DEL or COPY takes, whatever its kind (the step's rule refuses a system entry);
  // kFileNotFound when there is none.
  Error find_shown_file(std::string_view dos_path, DosFile* out) const;
  // The files that the last part of `dos_path`, a name or a pattern with wildcards, selects in
  // its directory, in the directory's order: those find_shown_file would take, directories
  // left out, and system entries too when it is a pattern. kPathNotFound when the directory part
  // does not resolve or can't be read; kBadFileName when the last part is neither a name nor a
  // pattern; the run's name table's failure when it can't take the names (see list).
  Error find_shown_files(std::string_view dos_path, std::vector<DosFile>* files) const;

  // Every entry of `dir`, see list_directory (entry_lookup.h). kPathNotFound when it can't be
  // read; the run's name table's failure (kDiskFull, kOutOfMemory, kTooManyFiles) when it can't
  // take the names, which are then not shown.
  Error list(const DosDir& dir, std::vector<DosEntry>* entries) const;
  // The same entries, each handed to `each` as it is looked at (see for_each_entry).
  Error list_each(const DosDir& dir, const std::function<void(const DosEntry&)>& each) const;
  // The modification time of the directory itself.
  Error directory_mtime(const DosDir& dir, std::int64_t* mtime) const;
  Error volume_info(const DosDir& dir, VolumeInfo* out) const;

  // Makes the directory that `dos_path` names current, for the process as well.
  // kPathNotFound when it does not resolve or can't be entered.
  Error change_directory(std::string_view dos_path);
  // Whether `dir` is the current directory or holds it, by the host's identity: the current
  // directory's parents are followed up to the root, so a directory renamed or moved since it
  // was entered is still told. kTooManyFiles or kOutOfMemory when the host fails for want of
  // them, kPathNotFound when `dir` or a parent can't be reached.
  Error holds_current(const DosDir& dir, bool* holds) const;
  // The handle on the current directory, -1 when the view has none; the view keeps it.
  int current_handle() const { return current_.fd.get(); }
  // The identity of the directory that handle holds (directory_id), asked of the host once for
  // the handle; false when the host can't say.
  bool current_identity(DirIdentity* out) const;
  // Makes `dir` current through `handed`, the open directory that came with it, when `handed`
  // is, by identity, the directory `root` holds and `dir` names it as `root` does, or the
  // subdirectory that `dir` names one host component below it, as that name stands in `root`
  // now (never a link). kPathNotFound, and nothing changes, otherwise; kTooManyFiles or
  // kOutOfMemory when the host fails for want of them. No path is walked, so folders above the
  // root that can no longer be passed through change nothing.
  Error take_over(const DosDir& dir, UniqueFd handed, const DosView& root);
  // Removes the directory `name` of the current directory, the name exactly as given (a blank
  // at its end is no part of it). kPathNotFound for a name that is not a directory there (a
  // link among them); what the host reports otherwise (kPathFileAccessError when it holds
  // anything).
  Error remove_directory(std::string_view name);

  // Opens an existing file for reading (through a link to a file).
  Error open_input(const DosFile& file, UniqueFd* fd) const;
  // Opens a file for writing, placed as `mode` says; a missing file is created (lower-case
  // host name, ordinary permissions). Refused as check_writable says, a link among them.
  Error open_output(const DosFile& file, OutputMode mode, UniqueFd* fd) const;
  // Opens a file for ">": as open_output does, at its start, for `out` to cut to what is
  // written as it closes (OutputFile).
  Error open_written_over(const DosFile& file, OutputFile* out) const;
  // Makes `file` the run's own under its name, as resolve_file named it: a missing one is
  // created empty, exclusively (lower-case host name, ordinary permissions), an existing one is
  // taken as the lookup saw it. From then on, for the whole run, the name names that very file
  // in every process that looks names up in the run's table (see find_entry), and no step
  // takes another entry put under it. kFileAlreadyExists when the name no longer names what the
  // lookup saw (another entry stands under it, or the one seen is gone); the table's failure
  // (kDiskFull, kOutOfMemory) when it can't take the name. Without a table the file is only
  // created.
  Error hold_file(const DosFile& file) const;
  // Deletes the file that `dos_path` names (a link itself, not what it points to); refused
  // as find_shown_file and check_deletable say.
  Error delete_file(std::string_view dos_path) const;
  // Deletes `file` as find_shown_file found it, as delete_file deletes the file a path names.
  Error delete_shown_file(const DosFile& file) const;
  // True when both exist and are the same host entry.
  bool same_file(const DosFile& a, const DosFile& b) const;
  // Copies `source` onto `target`, replacing it (a link there itself), as check_readable says
  // of the source and check_writable of what the target leads to.
  // The copy gets its name only once it is whole (see new_file.h), so a failed copy leaves no
  // partial file behind.
  Error copy_file(const DosFile& source, const DosFile& target) const;
  // Copies the sources one after the other into `target`, as copy_file does with one; every
  // source is opened before anything is written, so `target` may be one of them. As text,
  // each source ends at its first Ctrl-Z and the copy ends with one. The copy of one source
  // keeps its modification time; one of several joined has the time it was made.
  Error copy_files(const std::vector<DosFile>& sources, const DosFile& target,
                   CopyMode mode = CopyMode::kBinary) const;
  // Writes `contents` as the whole of `target`, as copy_file writes a copy: refused as
  // check_writable says of what is there, a new file getting ordinary permissions.
  Error write_file(const DosFile& target, std::string_view contents) const;
  // The whole of an existing file, read as open_input opens it.
  Error read_file(const DosFile& file, std::string* contents) const;

  // Makes the directory that `dos_path` names, its host name the DOS name in lower case, in a
  // parent that exists. kFileAlreadyExists when the parent holds an entry of that name;
  // kBadFileName and kPathNotFound as resolve_file says.
  Error make_directory(std::string_view dos_path) const;
  // Removes the directory that `dos_path` names, as remove_directory removes one of the
  // current directory.
  Error remove_directory_at(std::string_view dos_path) const;
  // Gives `file` the DOS name `new_name` in its directory, its host name that name in lower
  // case (a name in double quotes: the host name as typed); a link is renamed itself; refused
  // as check_renamable says. kFileAlreadyExists when the
  // directory holds an entry of the new name, kBadFileName when it is not a valid DOS name.
  Error rename_file(const DosFile& file, std::string_view new_name) const;
  // Gives `file` the host name that the wildcard target `pattern` makes of its host name
  // (rename_host_by_pattern), so a long name stays long; refused as rename_file says.
  // kBadFileName also when the result is no host name ("", "." or ".."), kFileAlreadyExists
  // when an entry holds it or, for a valid 8.3 name, its DOS name.
  Error rename_by_host_pattern(const DosFile& file, std::string_view pattern) const;

 private:
  // Renames `file` to the host name `host_name` in its directory unless an entry there shows
  // as `dos_name` ("": none to ask).
  Error rename_to(const DosFile& file, const std::string& host_name,
                  const std::string& dos_name) const;

  explicit DosView(OpenDir current) : current_(std::move(current)) {}

  // A handle on `dir`: from the current directory when it lies below it, otherwise from the
  // root, one host component at a time.
  Error open_dir(const DosDir& dir, OpenDir* out) const;

  OpenDir current_;
};

}  // namespace platform
