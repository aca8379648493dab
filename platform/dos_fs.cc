#include "platform/dos_fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/dos_name.h"

namespace platform {

namespace {

DosDir root_dir() {
  return DosDir{"C:\\", "/"};
}

std::string join_dos(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (path.empty() || path.back() != '\\') path += '\\';
  path += name;
  return path;
}

bool lstat_path(const std::string& path, struct stat* st) {
  return lstat(path.c_str(), st) == 0;
}

EntryKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kFile;
  if (S_ISDIR(mode)) return EntryKind::kDirectory;
  if (S_ISLNK(mode)) return EntryKind::kLink;
  return EntryKind::kSystem;
}

// Everything but the DOS name, from the entry's own lstat. A link's size is the link's own (the
// length of the path it holds): the target is never looked at. Read-only is decided from the mode
// bits, not by the kernel, which lets root write anything.
DosEntry entry_from_stat(std::string host_name, const struct stat& st) {
  DosEntry entry;
  entry.host_name = std::move(host_name);
  entry.kind = kind_of(st.st_mode);
  entry.hidden = entry.host_name.front() == '.';
  entry.read_only = entry.kind == EntryKind::kFile && (st.st_mode & S_IWUSR) == 0;
  entry.size = entry.kind == EntryKind::kDirectory ? 0 : static_cast<std::uint64_t>(st.st_size);
  entry.mtime = static_cast<std::int64_t>(st.st_mtime);
  return entry;
}

using DirHandle = std::unique_ptr<DIR, int (*)(DIR*)>;

DirHandle open_dir(const std::string& host_dir) {
  return DirHandle(opendir(host_dir.c_str()), closedir);
}

// The host names in the directory's own order. With `stats`, each entry's lstat goes beside its
// name, and one that vanishes before its lstat is left out.
void read_names(DIR* dir, std::vector<std::string>* names, std::vector<struct stat>* stats) {
  while (const dirent* d = readdir(dir)) {
    const std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    if (stats) {
      struct stat st;
      if (fstatat(dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      stats->push_back(st);
    }
    names->emplace_back(name);
  }
}

// Who keeps a real 8.3 name that several host names fold to: the upper-case spelling, then the
// lower-case one, then the others in byte order.
int spelling_rank(const std::string& host_name, const std::string& upper) {
  if (host_name == upper) return 0;
  return host_name == to_lower(host_name) ? 1 : 2;
}

// Gives the real 8.3 names to their owners; returns the entries left for aliases.
std::vector<std::size_t> assign_real_names(const std::vector<std::string>& hosts,
                                           std::vector<std::string>* dos_names,
                                           std::unordered_set<std::string>* taken) {
  struct Candidate {
    std::string upper;
    int rank;
    std::size_t index;
  };
  std::vector<Candidate> real;
  std::vector<std::size_t> rest;
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    if (!is_valid_dos_name(hosts[i])) {
      rest.push_back(i);
      continue;
    }
    std::string upper = to_upper(hosts[i]);
    const int rank = spelling_rank(hosts[i], upper);
    real.push_back({std::move(upper), rank, i});
  }
  std::sort(real.begin(), real.end(), [&](const Candidate& a, const Candidate& b) {
    if (a.upper != b.upper) return a.upper < b.upper;
    if (a.rank != b.rank) return a.rank < b.rank;
    return hosts[a.index] < hosts[b.index];
  });
  for (std::size_t k = 0; k < real.size(); ++k) {
    if (k > 0 && real[k - 1].upper == real[k].upper) {
      rest.push_back(real[k].index);
      continue;
    }
    (*dos_names)[real[k].index] = real[k].upper;
    taken->insert(real[k].upper);
  }
  return rest;
}

// Aliases go out in byte order of host names after every real name is placed, so a clash bumps
// the alias, never a real name. Each alias stem remembers its next tail, which keeps clash
// handling linear however many names share a stem.
void assign_aliases(const std::vector<std::string>& hosts, std::vector<std::size_t> pending,
                    std::vector<std::string>* dos_names, std::unordered_set<std::string>* taken) {
  std::sort(pending.begin(), pending.end(),
            [&](std::size_t a, std::size_t b) { return hosts[a] < hosts[b]; });
  std::unordered_map<std::string, int> next_tail;
  for (std::size_t i : pending) {
    std::string name = dos_alias(hosts[i], 1);
    int& tail = next_tail.try_emplace(name, 1).first->second;
    if (tail != 1) name = dos_alias(hosts[i], tail);
    while (!taken->insert(name).second) name = dos_alias(hosts[i], ++tail);
    ++tail;
    (*dos_names)[i] = std::move(name);
  }
}

// The DOS names of a directory's entries, the i-th for the i-th host name. They follow from the
// host names alone, so a lookup needs no entry's lstat but the one it finds.
std::vector<std::string> assign_dos_names(const std::vector<std::string>& hosts) {
  std::vector<std::string> dos_names(hosts.size());
  std::unordered_set<std::string> taken;
  assign_aliases(hosts, assign_real_names(hosts, &dos_names, &taken), &dos_names, &taken);
  return dos_names;
}

// Every alias ends its base in "~" and a number, so a name without that form is held, if at all,
// by a host name that folds to it.
bool could_be_alias(std::string_view dos_name) {
  const std::string_view base = dos_name.substr(0, dos_name.find('.'));
  const std::size_t tilde = base.rfind('~');
  if (tilde == std::string_view::npos || tilde == 0 || tilde + 1 == base.size()) return false;
  return std::all_of(base.begin() + tilde + 1, base.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

bool folds_to(std::string_view host_name, std::string_view upper) {
  return host_name.size() == upper.size() && to_upper(host_name) == upper;
}

// The DOS name of the directory `host_name` in `parent`, taking the fast path when the host
// spelling settles it. kPathNotFound when it is missing or not a directory.
Error dos_name_of_dir(const std::string& parent, const std::string& host_name,
                      std::string* dos_name) {
  struct stat st;
  if (!lstat_path(join_host(parent, host_name), &st) || !S_ISDIR(st.st_mode)) {
    return Error::kPathNotFound;
  }
  if (is_valid_dos_name(host_name)) {
    std::string upper = to_upper(host_name);
    const bool owns = host_name == upper || (host_name == to_lower(host_name) &&
                                             !lstat_path(join_host(parent, upper), &st));
    if (owns) {
      *dos_name = std::move(upper);
      return Error::kNone;
    }
  }
  const DirHandle dir = open_dir(parent);
  if (!dir) return Error::kPathNotFound;
  std::vector<std::string> names;
  read_names(dir.get(), &names, nullptr);
  const auto it = std::find(names.begin(), names.end(), host_name);
  if (it == names.end()) return Error::kPathNotFound;
  *dos_name = std::move(assign_dos_names(names)[it - names.begin()]);
  return Error::kNone;
}

bool found_as(const std::string& host_dir, const std::string& host_name,
              const std::string& dos_name, DosEntry* entry) {
  struct stat st;
  if (!lstat_path(join_host(host_dir, host_name), &st)) return false;
  *entry = entry_from_stat(host_name, st);
  entry->dos_name = dos_name;
  return true;
}

}  // namespace

Error list_directory(const std::string& host_dir, std::vector<DosEntry>* entries) {
  entries->clear();
  const DirHandle dir = open_dir(host_dir);
  if (!dir) return Error::kPathNotFound;
  std::vector<std::string> names;
  std::vector<struct stat> stats;
  read_names(dir.get(), &names, &stats);
  std::vector<std::string> dos_names = assign_dos_names(names);
  entries->reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    entries->push_back(entry_from_stat(std::move(names[i]), stats[i]));
    entries->back().dos_name = std::move(dos_names[i]);
  }
  return Error::kNone;
}

// The upper-case spelling always owns its name and the lower-case one owns it when the upper
// one is missing, so two lstat calls settle those. Any other owner needs the directory's names,
// and only the owner found is looked at: an entry gone by then is not found.
Error find_entry(const std::string& host_dir, std::string_view dos_name, DosEntry* entry) {
  const std::string name = to_upper(trim_trailing_blanks(dos_name));
  if (!is_valid_dos_name(name)) return Error::kFileNotFound;
  if (found_as(host_dir, name, name, entry)) return Error::kNone;
  const std::string lower = to_lower(name);
  if (lower != name && found_as(host_dir, lower, name, entry)) return Error::kNone;

  const DirHandle dir = open_dir(host_dir);
  if (!dir) return Error::kPathNotFound;
  std::vector<std::string> names;
  read_names(dir.get(), &names, nullptr);
  // A real name goes to one of the host names that fold to it, whoever else is in the directory.
  if (!could_be_alias(name)) {
    std::erase_if(names, [&](const std::string& host) { return !folds_to(host, name); });
  }
  const std::vector<std::string> dos_names = assign_dos_names(names);
  const auto it = std::find(dos_names.begin(), dos_names.end(), name);
  if (it == dos_names.end()) return Error::kFileNotFound;
  std::string& host_name = names[it - dos_names.begin()];
  struct stat st;
  if (fstatat(dirfd(dir.get()), host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return Error::kFileNotFound;
  }
  *entry = entry_from_stat(std::move(host_name), st);
  entry->dos_name = name;
  return Error::kNone;
}

// "C:" alone is the current directory, as the drive's current directory is `cwd`. Empty parts
// (a trailing "\") are passed over.
Error resolve_directory(const DosDir& cwd, std::string_view dos_path, DosDir* out) {
  std::string_view rest = trim_trailing_blanks(dos_path);
  if (rest.empty()) return Error::kPathNotFound;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (rest[0] != 'C' && rest[0] != 'c') return Error::kPathNotFound;
    rest.remove_prefix(2);
  }
  DosDir dir = cwd;
  if (!rest.empty() && rest.front() == '\\') dir = root_dir();
  while (!rest.empty()) {
    const std::size_t sep = rest.find('\\');
    const std::string_view part = trim_trailing_blanks(rest.substr(0, sep));
    rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      dir = parent_of(dir);
      continue;
    }
    DosEntry entry;
    if (find_entry(dir.host, part, &entry) != Error::kNone || !entry.is_directory()) {
      return Error::kPathNotFound;
    }
    dir = DosDir{join_dos(dir.dos, entry.dos_name), join_host(dir.host, entry.host_name)};
  }
  *out = std::move(dir);
  return Error::kNone;
}

// Every DOS name is a valid 8.3 name (aliases included), so one test covers wildcards, empty
// names and refused characters alike. The name is checked before the directory.
Error resolve_file(const DosDir& cwd, std::string_view dos_path, DosFile* out) {
  const std::string_view path = trim_trailing_blanks(dos_path);
  std::size_t name_start = path.rfind('\\');
  if (name_start != std::string_view::npos) {
    ++name_start;
  } else {
    name_start = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  }
  const std::string name = to_upper(path.substr(name_start));
  if (!is_valid_dos_name(name)) return Error::kBadFileName;

  DosFile file;
  file.dir = cwd;
  if (name_start > 0 &&
      resolve_directory(cwd, path.substr(0, name_start), &file.dir) != Error::kNone) {
    return Error::kPathNotFound;
  }
  if (find_entry(file.dir.host, name, &file.entry) == Error::kNone) {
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

Error dos_dir_of_host(const std::string& host_path, DosDir* out) {
  if (host_path.empty() || host_path.front() != '/') return Error::kPathNotFound;
  DosDir dir = root_dir();
  std::string_view rest = host_path;
  while (!rest.empty()) {
    const std::size_t sep = rest.find('/');
    const std::string part(rest.substr(0, sep));
    rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      dir = parent_of(dir);
      continue;
    }
    std::string dos_name;
    if (dos_name_of_dir(dir.host, part, &dos_name) != Error::kNone) return Error::kPathNotFound;
    dir = DosDir{join_dos(dir.dos, dos_name), join_host(dir.host, part)};
  }
  *out = std::move(dir);
  return Error::kNone;
}

std::string join_host(const std::string& dir, std::string_view host_name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  path += host_name;
  return path;
}

DosDir parent_of(const DosDir& dir) {
  if (dir.is_root()) return root_dir();
  DosDir parent;
  parent.dos = dir.dos.substr(0, dir.dos.rfind('\\'));
  if (parent.dos.size() <= 2) parent.dos = "C:\\";
  const std::size_t host_sep = dir.host.rfind('/');
  parent.host = host_sep == 0 || host_sep == std::string::npos ? "/" : dir.host.substr(0, host_sep);
  return parent;
}

// The serial is the file system id with its halves folded together, so both count.
Error volume_info(const std::string& host_dir, VolumeInfo* out) {
  struct statvfs vfs;
  if (statvfs(host_dir.c_str(), &vfs) != 0) return Error::kPathNotFound;
  const std::uint64_t fsid = vfs.f_fsid;
  out->label.clear();
  out->serial = static_cast<std::uint32_t>(fsid ^ (fsid >> 32));
  out->free_bytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return Error::kNone;
}

}  // namespace platform
