#include "platform/view/dos_view.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/dos/dos_name.h"
#include "platform/dos/end_of_text.h"
#include "platform/view/entry_lookup.h"
#include "platform/view/host_dir.h"
#include "platform/view/host_entry.h"
#include "platform/view/host_path.h"
#include "platform/view/kernel_calls.h"
#include "platform/view/new_file.h"
#include "platform/view/pause_point.h"

namespace platform {
namespace {

// The host name a file has, or gets when it is created.
std::string host_name_of(const DosFile& file) {
  return file.host_path.substr(file.host_path.rfind('/') + 1);
}

// Opens the file `name` of `dir_fd` that a stat showed to be fit for the step. Something may
// have taken its place since: O_NONBLOCK keeps a FIFO from blocking the open, the rule is asked
// again of what was opened, and with `expected` it must be that entry.
Error open_checked(int dir_fd, const std::string& name, int flags, FileStep step,
                   Error (*rule)(const DosEntry&), const EntryIdentity* expected, UniqueFd* out) {
  UniqueFd opened(::openat(dir_fd, name.c_str(), flags | O_CLOEXEC | O_NONBLOCK));
  if (opened.get() < 0) return error_from_errno(errno, step);
  HostStatus st;
  if (!status_of(opened.get(), &st)) return error_from_errno(errno, step);
  if (Error e = rule(entry_from_status(name, st)); e != Error::kNone) return e;
  if (expected != nullptr && !same_entry(identity_of(st), *expected)) {
    return Error::kPathFileAccessError;
  }
  // Its status flags are those it was opened with but O_NONBLOCK: F_SETFL takes only those it
  // may change, so they need not be read first.
  if (::fcntl(opened.get(), F_SETFL, flags) != 0) {
    return error_from_errno(errno, step);
  }
  *out = std::move(opened);
  return Error::kNone;
}

mode_t current_umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// kNone when the entry `name` of `dir_fd` is still the one the lookup of `file` saw (its status
// goes to `st`), or still nothing; kPathFileAccessError when another entry stands there now,
// and what the host reports of a lookup that fails (a file gone since among them).
Error check_as_named(int dir_fd, const std::string& name, const DosFile& file, FileStep step,
                     HostStatus* st) {
  if (!status_at(dir_fd, name.c_str(), false, st)) {
    return !file.exists && errno == ENOENT ? Error::kNone : error_from_errno(errno, step);
  }
  return file.exists && same_entry(identity_of(*st), file.entry.identity)
             ? Error::kNone
             : Error::kPathFileAccessError;
}

// The one check of a copy's target, made as it is copied: the entry there must be the one the
// lookup saw (or still none), and what it leads to a file that could be written in place (so a
// directory, a read-only file or a system entry, also behind a link, is refused). The
// permission bits the copy gets: those of the file it replaces (or that a link there names),
// or, for a new file, the source's less the umask, so that a copy never grants others more
// than the file it copies (as cp does); NewFile adds the owner's read and write to either.
Error copy_mode(int dir_fd, const DosFile& target, mode_t source_mode, mode_t* mode) {
  const std::string name = host_name_of(target);
  HostStatus st;
  if (Error e = check_as_named(dir_fd, name, target, FileStep::kOpenOutput, &st);
      e != Error::kNone) {
    return e;
  }
  if (target.exists) {
    if (!status_at(dir_fd, name.c_str(), true, &st)) {
      return error_from_errno(errno, FileStep::kOpenOutput);
    }
    if (Error e = check_writable(entry_from_status(name, st)); e != Error::kNone) return e;
    *mode = st.st.st_mode & 0777;
    return Error::kNone;
  }
  *mode = source_mode & 0777 & ~current_umask();
  return Error::kNone;
}

// Copies what `in` holds into `out`; as text, up to its first Ctrl-Z.
Error copy_contents(int in, int out, CopyMode how) {
  char buffer[64 * 1024];
  for (;;) {
    std::size_t got = 0;
    if (Error e = read_some(in, buffer, sizeof buffer, &got); e != Error::kNone) return e;
    if (got == 0) return Error::kNone;
    const void* end = how == CopyMode::kText ? std::memchr(buffer, kEndOfText, got) : nullptr;
    const std::size_t size = end != nullptr ? static_cast<const char*>(end) - buffer : got;
    if (Error e = write_all(out, buffer, size); e != Error::kNone) return e;
    if (end != nullptr) return Error::kNone;
  }
}

// Places an opened output file at its end for appending.
Error place(int fd, OutputMode mode) {
  if (mode != OutputMode::kAppend || ::lseek(fd, 0, SEEK_END) >= 0) return Error::kNone;
  return error_from_errno(errno, FileStep::kWrite);
}

// The host components of `path` below `base` ("" when they are the same), or false when it
// does not lie below it.
bool below(const std::string& path, const std::string& base, std::string_view* rest) {
  if (path == base) {
    *rest = {};
    return true;
  }
  const std::string prefix = join_host(base, "");
  if (!path.starts_with(prefix)) return false;
  *rest = std::string_view(path).substr(prefix.size());
  return true;
}

// Walks the host components of `rest` down from `from`, never through a link; with none to
// walk, the handle is `from` itself.
Error walk_down(DirHandle from, std::string_view rest, DirHandle* out) {
  DirHandle dir = std::move(from);
  while (!rest.empty()) {
    const std::size_t sep = rest.find('/');
    UniqueFd next;
    if (Error e = open_subdirectory(dir.get(), rest.substr(0, sep), &next); e != Error::kNone) {
      return resource_error_or(e, Error::kPathNotFound);
    }
    dir = std::move(next);
    rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
  }
  *out = std::move(dir);
  return Error::kNone;
}

// The step both removals of a directory end with, once a lookup in `dir_fd` has `found` the
// entry: a name that is missing is kPathNotFound (a resource error stays what it is), and
// AT_REMOVEDIR removes only a real directory, so a link or a file there is ENOTDIR
// (kPathNotFound as well).
Error remove_found_directory(int dir_fd, Error found, const DosEntry& entry) {
  if (found != Error::kNone) return resource_error_or(found, Error::kPathNotFound);
  if (::unlinkat(dir_fd, entry.host_name.c_str(), AT_REMOVEDIR) != 0) {
    return error_from_errno(errno, FileStep::kRemoveDirectory);
  }
  return Error::kNone;
}

// The host name the wildcard target `pattern` makes of the host name `source`; kBadFileName
// when `pattern` is no pattern or makes no name of an entry.
Error host_name_by_pattern(std::string_view source, std::string_view pattern, std::string* out) {
  const std::string plain = unquoted(pattern);
  const std::string_view typed = trim_trailing_blanks(plain);
  if (!is_valid_dos_pattern(typed)) return Error::kBadFileName;
  *out = rename_host_by_pattern(source, typed);
  return is_host_name(*out) ? Error::kNone : Error::kBadFileName;
}

}  // namespace

DosView::DosView(DosDir current) {
  current_.dir = std::move(current);
  UniqueFd fd;
  // Without a handle every step fails: its lookups find nothing.
  (void)open_host_directory(current_.dir.host, &fd);
  current_.fd = std::move(fd);
}

DosView DosView::of_working_directory(DosDir current) {
  OpenDir here;
  here.dir = std::move(current);
  UniqueFd fd;
  // Without a handle every step fails: its lookups find nothing.
  (void)open_host_directory(".", &fd);
  here.fd = std::move(fd);
  return DosView(std::move(here));
}

Error DosView::open_dir(const DosDir& dir, OpenDir* out) const {
  std::string_view rest;
  OpenDir opened;
  opened.dir = dir;
  opened.names = current_.names;
  if (below(dir.host, current_.dir.host, &rest)) {
    if (Error e = walk_down(DirHandle::borrow(current_.fd.get()), rest, &opened.fd);
        e != Error::kNone) {
      return e;
    }
    if (rest.empty()) opened.lender = &current_;
  } else {
    if (dir.host.empty() || dir.host.front() != '/') return Error::kPathNotFound;
    UniqueFd root;
    Error e = open_root(&root);
    if (e == Error::kNone)
      e = walk_down(std::move(root), std::string_view(dir.host).substr(1), &opened.fd);
    if (e != Error::kNone) return resource_error_or(e, Error::kPathNotFound);
  }
  *out = std::move(opened);
  return Error::kNone;
}

Error DosView::resolve_directory(std::string_view dos_path, DosDir* out) const {
  OpenDir dir;
  if (Error e = platform::resolve_directory(current_, dos_path, &dir); e != Error::kNone) return e;
  *out = std::move(dir.dir);
  return Error::kNone;
}

Error DosView::resolve_file(std::string_view dos_path, DosFile* out) const {
  return platform::resolve_file(current_, dos_path, out);
}

Error DosView::resolve_host_directory(const std::string& host_path, DosDir* out) const {
  return dos_dir_of_host(host_path, out);
}

Error DosView::resolve_file_in(const DosDir& dir, std::string_view dos_name, DosFile* out) const {
  OpenDir opened;
  if (Error e = open_dir(dir, &opened); e != Error::kNone) return e;
  return name_file(opened, dos_name, out);
}

Error DosView::resolve_copy_target(const DosDir& dir, const DosFile& source,
                                   std::string_view pattern, DosFile* out) const {
  std::string host_name = source.entry.host_name;
  if (!pattern.empty()) {
    if (Error e = host_name_by_pattern(source.entry.host_name, pattern, &host_name);
        e != Error::kNone) {
      return e;
    }
  }
  OpenDir opened;
  if (Error e = open_dir(dir, &opened); e != Error::kNone) return e;
  return name_file_as_host(opened, host_name, out);
}

Error DosView::find_shown_file(std::string_view dos_path, DosFile* out) const {
  if (Error e = resolve_file(dos_path, out); e != Error::kNone) return e;
  return out->exists ? Error::kNone : Error::kFileNotFound;
}

// A name without wildcards selects the one entry of that name, as find_shown_file takes it, so
// that a step refuses a system entry it names; a wildcard never selects one.
Error DosView::find_shown_files(std::string_view dos_path, std::vector<DosFile>* files) const {
  files->clear();
  const PathParts parts = split_last_part(dos_path);
  const std::string pattern = to_upper(unquoted(parts.last));
  if (!has_wildcards(pattern) && parts.last.find('"') != std::string_view::npos) {
    // A quoted name may be a host name, which only the lookup of the name can tell.
    DosFile file;
    if (Error e = resolve_file(dos_path, &file); e != Error::kNone) {
      return e == Error::kBadFileName ? e : resource_error_or(e, Error::kPathNotFound);
    }
    if (file.exists && !file.entry.is_directory()) files->push_back(std::move(file));
    return Error::kNone;
  }
  if (!is_valid_dos_pattern(pattern)) return Error::kBadFileName;
  OpenDir dir;
  const Error located = parts.directory.empty()
                            ? open_dir(current_.dir, &dir)
                            : platform::resolve_directory(current_, parts.directory, &dir);
  if (located != Error::kNone) return resource_error_or(located, Error::kPathNotFound);
  std::vector<DosEntry> entries;
  if (Error e = list_directory(dir.fd.get(), &entries, dir.names, dir.known_id());
      e != Error::kNone) {
    return e;
  }
  const bool wild = has_wildcards(pattern);
  for (const DosEntry& entry : entries) {
    const bool selected =
        wild ? matches_pattern(entry.dos_name, pattern) : entry.dos_name == pattern;
    if (!selected || entry.is_directory() || (wild && entry.kind == EntryKind::kSystem)) continue;
    DosFile file;
    // An entry gone since the listing is not selected; one that can't be looked at for want of
    // descriptors or memory ends the selection, which would otherwise leave it out unsaid.
    const Error named = name_file(dir, entry.dos_name, &file);
    if (is_resource_error(named)) return named;
    if (named != Error::kNone || !file.exists) continue;
    files->push_back(std::move(file));
  }
  return Error::kNone;
}

Error DosView::list(const DosDir& dir, std::vector<DosEntry>* entries) const {
  entries->clear();
  OpenDir opened;
  if (Error e = open_dir(dir, &opened); e != Error::kNone) return e;
  return list_directory(opened.fd.get(), entries, opened.names, opened.known_id());
}

Error DosView::list_each(const DosDir& dir,
                         const std::function<void(const DosEntry&)>& each) const {
  OpenDir opened;
  if (Error e = open_dir(dir, &opened); e != Error::kNone) return e;
  return for_each_entry(opened.fd.get(), each, opened.names, opened.known_id());
}

// The parent of the current directory, whose time the ".." line of a listing shows, is the one
// the current directory's ".." leads to: its time needs no walk from the root.
Error DosView::directory_mtime(const DosDir& dir, std::int64_t* mtime) const {
  OpenDir opened;
  struct stat st;
  const bool parent = !current_.dir.is_root() && same_path(parent_of(current_.dir), dir);
  if (!parent) {
    if (Error e = open_dir(dir, &opened); e != Error::kNone) return e;
  }
  if (parent ? ::fstatat(current_.fd.get(), "..", &st, 0) != 0
             : ::fstat(opened.fd.get(), &st) != 0) {
    return error_from_errno(errno, FileStep::kOpenDirectory);
  }
  *mtime = static_cast<std::int64_t>(st.st_mtime);
  return Error::kNone;
}

// The serial is the file system id with its halves folded together, so both count.
Error DosView::volume_info(const DosDir& dir, VolumeInfo* out) const {
  OpenDir opened;
  struct statvfs vfs;
  if (Error e = open_dir(dir, &opened); e != Error::kNone) return e;
  if (::fstatvfs(opened.fd.get(), &vfs) != 0) {
    return error_from_errno(errno, FileStep::kOpenDirectory);
  }
  const std::uint64_t fsid = vfs.f_fsid;
  out->label.clear();
  out->serial = static_cast<std::uint32_t>(fsid ^ (fsid >> 32));
  out->free_bytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return Error::kNone;
}

Error DosView::change_directory(std::string_view dos_path) {
  OpenDir target;
  if (Error e = platform::resolve_directory(current_, dos_path, &target); e != Error::kNone) {
    return resource_error_or(e, Error::kPathNotFound);
  }
  pause_point("enter", dos_path);
  if (::fchdir(target.fd.get()) != 0) return error_from_errno(errno, FileStep::kOpenDirectory);
  // A path that came back to the current directory borrowed its handle, which the view keeps.
  if (target.fd.borrowed()) {
    current_.dir = std::move(target.dir);
    return Error::kNone;
  }
  current_ = std::move(target);
  current_.lender = nullptr;  // a handle of its own
  return Error::kNone;
}

bool DosView::current_identity(DirIdentity* out) const {
  const DirIdentity* known = current_.known_id();
  if (known == nullptr) return directory_id(current_.fd.get(), out);
  *out = *known;
  return true;
}

// The root is its own parent, which ends the climb; no directory has more parents than the
// host's longest path has components.
Error DosView::holds_current(const DosDir& dir, bool* holds) const {
  constexpr int kMostParents = 4096;
  OpenDir target;
  DirIdentity wanted;
  if (Error e = open_dir(dir, &target); e != Error::kNone) return e;
  if (!directory_id(target.fd.get(), &wanted)) {
    return error_from_errno(errno, FileStep::kOpenDirectory);
  }
  DirHandle at = DirHandle::borrow(current_.fd.get());
  DirIdentity here;
  if (!directory_id(at.get(), &here)) return error_from_errno(errno, FileStep::kOpenDirectory);
  for (int step = 0; step < kMostParents; ++step) {
    if (here == wanted) {
      *holds = true;
      return Error::kNone;
    }
    UniqueFd up;
    DirIdentity above;
    if (Error e = open_parent(at.get(), &up); e != Error::kNone) return e;
    if (!directory_id(up.get(), &above)) return error_from_errno(errno, FileStep::kOpenDirectory);
    if (above == here) break;
    at = std::move(up);
    here = above;
  }
  *holds = false;
  return Error::kNone;
}

// A directory moved out of the tree, or put in the place of the one a name held, is not the
// one the name leads to now: only the identity of what stands under the name counts.
Error DosView::take_over(const DosDir& dir, UniqueFd handed, const DosView& root) {
  const OpenDir& base = root.current_;
  HostStatus expected;
  if (same_path(dir, base.dir)) {
    if (!status_of(base.fd.get(), &expected)) return error_from_errno(errno, FileStep::kTakeOver);
  } else {
    const std::string_view name = child_name(dir, base.dir);
    if (name.empty()) return Error::kPathNotFound;
    if (!status_at(base.fd.get(), std::string(name).c_str(), false, &expected)) {
      return error_from_errno(errno, FileStep::kTakeOver);
    }
  }
  HostStatus got;
  if (!status_of(handed.get(), &got)) return error_from_errno(errno, FileStep::kTakeOver);
  if (!S_ISDIR(expected.st.st_mode) || !same_entry(identity_of(got), identity_of(expected))) {
    return Error::kPathNotFound;
  }
  if (::fchdir(handed.get()) != 0) return error_from_errno(errno, FileStep::kTakeOver);
  const DirIdentity id{static_cast<std::uint64_t>(got.st.st_dev),
                       static_cast<std::uint64_t>(got.st.st_ino)};
  current_ = {dir, std::move(handed), current_.names, id};
  return Error::kNone;
}

Error DosView::remove_directory(std::string_view name) {
  DosEntry entry;
  const Error found =
      find_entry(current_.fd.get(), name, &entry, current_.names, current_.known_id());
  return remove_found_directory(current_.fd.get(), found, entry);
}

// A link that the lookup saw is read through; a name that was something else is never
// followed, should a link take its place before the open.
Error DosView::open_input(const DosFile& file, UniqueFd* fd) const {
  OpenDir dir;
  if (Error e = open_dir(file.dir, &dir); e != Error::kNone) return e;
  const std::string name = host_name_of(file);
  HostStatus st;
  if (file.exists) {
    if (Error e = check_as_named(dir.fd.get(), name, file, FileStep::kOpenInput, &st);
        e != Error::kNone) {
      return e;
    }
  }
  // What the name leads to; the entry itself unless it is a link.
  if ((!file.exists || S_ISLNK(st.st.st_mode)) &&
      !status_at(dir.fd.get(), name.c_str(), true, &st)) {
    return error_from_errno(errno, FileStep::kOpenInput);
  }
  if (Error e = check_readable(entry_from_status(name, st)); e != Error::kNone) return e;
  pause_point("read");
  const bool through_link = file.exists && file.entry.kind == EntryKind::kLink;
  // What a link leads to is no entry the lookup saw; anything else must be the one it saw.
  const EntryIdentity* expected = file.exists && !through_link ? &file.entry.identity : nullptr;
  return open_checked(dir.fd.get(), name, O_RDONLY | (through_link ? 0 : O_NOFOLLOW),
                      FileStep::kOpenInput, check_readable, expected, fd);
}

// Nothing is ever written through a link, wherever it points: the check refuses one that is
// there, and O_NOFOLLOW (ELOOP) or O_EXCL (EEXIST) one that takes the file's place before the
// open. Only the entry the lookup saw is written; a file it did not see is only ever created,
// so an entry put under the name since is left alone.
Error DosView::open_output(const DosFile& file, OutputMode mode, UniqueFd* fd) const {
  pause_point("output", file.dos_name);
  OpenDir dir;
  if (Error e = open_dir(file.dir, &dir); e != Error::kNone) return e;
  const std::string name = host_name_of(file);
  HostStatus st;
  UniqueFd opened;
  if (Error e = check_as_named(dir.fd.get(), name, file, FileStep::kOpenOutput, &st);
      e != Error::kNone) {
    return e;
  }
  if (file.exists) {
    if (Error e = check_writable(entry_from_status(name, st)); e != Error::kNone) return e;
    pause_point("write");
    if (Error e = open_checked(dir.fd.get(), name, O_WRONLY | O_NOFOLLOW, FileStep::kOpenOutput,
                               check_writable, &file.entry.identity, &opened);
        e != Error::kNone) {
      return e;
    }
    if (Error e = place(opened.get(), mode); e != Error::kNone) return e;
  } else {
    pause_point("create");
    const OwnerAccessKept owner;
    opened.reset(::openat(dir.fd.get(), name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (opened.get() < 0) return error_from_errno(errno, FileStep::kOpenOutput);
  }
  *fd = std::move(opened);
  return Error::kNone;
}

Error DosView::open_written_over(const DosFile& file, OutputFile* out) const {
  UniqueFd fd;
  if (Error e = open_output(file, OutputMode::kKeep, &fd); e != Error::kNone) return e;
  *out = OutputFile(std::move(fd));
  // Between the open and the first write, where a kill leaves the old contents whole.
  pause_point("opened", file.dos_name);
  return Error::kNone;
}

Error DosView::hold_file(const DosFile& file) const {
  OpenDir dir;
  if (Error e = open_dir(file.dir, &dir); e != Error::kNone) return e;
  const std::string name = host_name_of(file);
  HostStatus st;
  if (file.exists) {
    // Gone or replaced since the lookup: the name no longer names what was seen.
    if (check_as_named(dir.fd.get(), name, file, FileStep::kOpenOutput, &st) != Error::kNone) {
      return Error::kFileAlreadyExists;
    }
  } else {
    const OwnerAccessKept owner;
    UniqueFd made(::openat(dir.fd.get(), name.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (made.get() < 0) return error_from_errno(errno, FileStep::kHoldFile);
    if (!status_of(made.get(), &st)) return error_from_errno(errno, FileStep::kOpenOutput);
    if (Error e = close_fd(std::move(made)); e != Error::kNone) return e;
  }
  if (dir.names == nullptr) return Error::kNone;
  const Error held = hold_name(dir.fd.get(), *dir.names, file.dos_name, name, st, dir.known_id());
  return held == Error::kPathFileAccessError ? Error::kFileAlreadyExists : held;
}

// Unlinking never removes a directory: the host refuses it (kPathFileAccessError).
Error DosView::delete_file(std::string_view dos_path) const {
  DosFile file;
  if (Error e = find_shown_file(dos_path, &file); e != Error::kNone) return e;
  return delete_shown_file(file);
}

Error DosView::delete_shown_file(const DosFile& file) const {
  if (Error e = check_deletable(file.entry); e != Error::kNone) return e;
  pause_point("delete", file.dos_name);
  OpenDir dir;
  if (Error e = open_dir(file.dir, &dir); e != Error::kNone) return e;
  // Looked at again just before: another file put under the name since is kept. The host can't
  // unlink a name only while it names a given file, so no shorter check is there to make.
  HostStatus st;
  if (Error e =
          check_as_named(dir.fd.get(), file.entry.host_name, file, FileStep::kRemoveFile, &st);
      e != Error::kNone) {
    return e;
  }
  if (::unlinkat(dir.fd.get(), file.entry.host_name.c_str(), 0) != 0) {
    return error_from_errno(errno, FileStep::kRemoveFile);
  }
  return Error::kNone;
}

bool DosView::same_file(const DosFile& a, const DosFile& b) const {
  if (!a.exists || !b.exists) return false;
  OpenDir dir_a;
  OpenDir dir_b;
  HostStatus sa;
  HostStatus sb;
  return open_dir(a.dir, &dir_a) == Error::kNone && open_dir(b.dir, &dir_b) == Error::kNone &&
         status_at(dir_a.fd.get(), a.entry.host_name.c_str(), false, &sa) &&
         status_at(dir_b.fd.get(), b.entry.host_name.c_str(), false, &sb) &&
         same_entry(identity_of(sa), identity_of(sb));
}

Error DosView::copy_file(const DosFile& source, const DosFile& target) const {
  return copy_files({source}, target);
}

// A link in the target's place is replaced by the copy, not written through.
Error DosView::copy_files(const std::vector<DosFile>& sources, const DosFile& target,
                          CopyMode how) const {
  if (sources.empty()) return Error::kFileNotFound;
  std::vector<UniqueFd> inputs(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (Error e = open_input(sources[i], &inputs[i]); e != Error::kNone) return e;
  }
  pause_point("copy");
  OpenDir dir;
  if (Error e = open_dir(target.dir, &dir); e != Error::kNone) return e;
  mode_t mode = 0;
  struct stat source_status;
  // Several sources: the copy takes the first one's permissions.
  if (::fstat(inputs.front().get(), &source_status) != 0) {
    return error_from_errno(errno, FileStep::kRead);
  }
  if (Error e = copy_mode(dir.fd.get(), target, source_status.st_mode, &mode); e != Error::kNone) {
    return e;
  }

  NewFile copy(dir.fd.get());
  if (Error e = copy.open(); e != Error::kNone) return e;
  if (sources.size() == 1) copy.keep_modification_time(source_status.st_mtim);
  for (const UniqueFd& in : inputs) {
    if (Error e = copy_contents(in.get(), copy.fd(), how); e != Error::kNone) return e;
  }
  if (how == CopyMode::kText) {
    if (Error e = write_all(copy.fd(), &kEndOfText, 1); e != Error::kNone) return e;
  }
  // A file the lookup did not see is only ever created, never replaced.
  return copy.finish(host_name_of(target), mode, !target.exists);
}

Error DosView::write_file(const DosFile& target, std::string_view contents) const {
  OpenDir dir;
  if (Error e = open_dir(target.dir, &dir); e != Error::kNone) return e;
  const std::string name = host_name_of(target);
  mode_t mode = 0;
  if (Error e = copy_mode(dir.fd.get(), target, 0666, &mode); e != Error::kNone) return e;
  NewFile file(dir.fd.get());
  if (Error e = file.open(); e != Error::kNone) return e;
  if (Error e = write_all(file.fd(), contents.data(), contents.size()); e != Error::kNone) {
    return e;
  }
  return file.finish(name, mode, !target.exists);
}

Error DosView::read_file(const DosFile& file, std::string* contents) const {
  UniqueFd fd;
  if (Error e = open_input(file, &fd); e != Error::kNone) return e;
  char buffer[64 * 1024];
  for (;;) {
    std::size_t got = 0;
    if (Error e = read_some(fd.get(), buffer, sizeof buffer, &got); e != Error::kNone) return e;
    if (got == 0) return Error::kNone;
    contents->append(buffer, got);
  }
}

Error DosView::make_directory(std::string_view dos_path) const {
  DosFile file;
  OpenDir dir;
  if (Error e = platform::resolve_file(current_, dos_path, &file, &dir); e != Error::kNone) {
    return e;
  }
  if (file.exists) return Error::kFileAlreadyExists;
  const OwnerAccessKept owner;
  if (::mkdirat(dir.fd.get(), host_name_of(file).c_str(), 0777) != 0) {
    return error_from_errno(errno, FileStep::kMakeDirectory);
  }
  return Error::kNone;
}

Error DosView::remove_directory_at(std::string_view dos_path) const {
  DosFile file;
  OpenDir dir;
  Error found = platform::resolve_file(current_, dos_path, &file, &dir);
  if (found == Error::kNone && !file.exists) found = Error::kFileNotFound;
  return remove_found_directory(dir.fd.get(), found, file.entry);
}

// The entry is looked at again through the directory's handle, and the new name is never
// taken over: renameat2 refuses it when something has taken it since the lookup.
Error DosView::rename_file(const DosFile& file, std::string_view new_name) const {
  if (new_name.find('"') != std::string_view::npos) {
    // A quoted name is the host name as typed.
    const TypedPath typed = parse_typed_path(new_name);
    if (typed.parts.size() != 1 || typed.rooted || !typed.drive.empty()) {
      return Error::kBadFileName;
    }
    const std::string& host_name = typed.parts.front().name;
    if (has_wildcards(host_name) || !is_host_name(host_name) ||
        trim_trailing_blanks(host_name).empty()) {
      return Error::kBadFileName;
    }
    const std::string folded = to_upper(host_name);
    return rename_to(file, host_name, is_valid_dos_name(folded) ? folded : std::string());
  }
  const std::string name = to_upper(trim_trailing_blanks(new_name));
  if (!is_valid_dos_name(name)) return Error::kBadFileName;
  return rename_to(file, to_lower(name), name);
}

Error DosView::rename_by_host_pattern(const DosFile& file, std::string_view pattern) const {
  std::string host_name;
  if (Error e = host_name_by_pattern(file.entry.host_name, pattern, &host_name);
      e != Error::kNone) {
    return e;
  }
  const std::string folded = to_upper(host_name);
  return rename_to(file, host_name, is_valid_dos_name(folded) ? folded : std::string());
}

Error DosView::rename_to(const DosFile& file, const std::string& host_name,
                         const std::string& dos_name) const {
  OpenDir dir;
  if (Error e = open_dir(file.dir, &dir); e != Error::kNone) return e;
  pause_point("rename");
  HostStatus st;
  if (!status_at(dir.fd.get(), file.entry.host_name.c_str(), false, &st)) {
    return error_from_errno(errno, FileStep::kRename);
  }
  const DosEntry entry = entry_from_status(file.entry.host_name, st);
  if (Error e = check_renamable(entry); e != Error::kNone) return e;
  if (!same_entry(entry.identity, file.entry.identity)) return Error::kPathFileAccessError;
  DosEntry taken;
  if (!dos_name.empty() &&
      find_entry(dir.fd.get(), dos_name, &taken, dir.names, dir.known_id()) == Error::kNone) {
    return Error::kFileAlreadyExists;
  }
  if (kernel_rename(dir.fd.get(), file.entry.host_name.c_str(), dir.fd.get(), host_name.c_str(),
                    kRenameNoReplace) != 0) {
    return error_from_errno(errno, FileStep::kRename);
  }
  return Error::kNone;
}

}  // namespace platform
