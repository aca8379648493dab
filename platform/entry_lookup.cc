#include "platform/entry_lookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/dir_names.h"
#include "platform/dos_name.h"
#include "platform/host_dir.h"
#include "platform/host_entry.h"

namespace platform {
namespace {

using DirStream = std::unique_ptr<DIR, int (*)(DIR*)>;

// A stream over the names of the directory from its first one, on a copy of the handle (a
// path-only handle of a directory that can't be read gives none).
DirStream read_directory(int dir_fd) {
  const int status = ::fcntl(dir_fd, F_GETFL);
  UniqueFd copy;
  if (status < 0 || (status & O_PATH) != 0 || duplicate(dir_fd, &copy) != Error::kNone) {
    return DirStream(nullptr, closedir);
  }
  DirStream stream(::fdopendir(copy.get()), closedir);
  if (!stream) return stream;
  copy.release();  // the stream owns it now
  ::rewinddir(stream.get());
  return stream;
}

// The host names in the directory's own order. With `stats`, each entry's lstat goes beside its
// name, and one that vanishes before its lstat is left out.
void read_names(DIR* dir, std::vector<std::string>* names, std::vector<struct stat>* stats) {
  while (const dirent* d = readdir(dir)) {
    const std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    if (stats) {
      struct stat st;
      if (::fstatat(dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      stats->push_back(st);
    }
    names->emplace_back(name);
  }
}

bool stat_entry(int dir_fd, const std::string& host_name, struct stat* st) {
  return ::fstatat(dir_fd, host_name.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool found_as(int dir_fd, const std::string& host_name, const std::string& dos_name,
              DosEntry* entry) {
  struct stat st;
  if (!stat_entry(dir_fd, host_name, &st)) return false;
  *entry = entry_from_stat(host_name, st);
  entry->dos_name = dos_name;
  return true;
}

}  // namespace

Error list_directory(int dir_fd, std::vector<DosEntry>* entries) {
  entries->clear();
  const DirStream dir = read_directory(dir_fd);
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
// one is missing, so two lookups settle those. Any other owner needs the directory's names,
// and only the owner found is looked at: an entry gone by then is not found.
Error find_entry(int dir_fd, std::string_view dos_name, DosEntry* entry) {
  const std::string name = to_upper(trim_trailing_blanks(dos_name));
  if (!is_valid_dos_name(name)) return Error::kFileNotFound;
  if (found_as(dir_fd, name, name, entry)) return Error::kNone;
  const std::string lower = to_lower(name);
  if (lower != name && found_as(dir_fd, lower, name, entry)) return Error::kNone;

  const DirStream dir = read_directory(dir_fd);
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
  return found_as(dir_fd, names[it - dos_names.begin()], name, entry) ? Error::kNone
                                                                      : Error::kFileNotFound;
}

Error dos_name_of_subdirectory(int dir_fd, const std::string& host_name, std::string* dos_name) {
  struct stat st;
  if (!stat_entry(dir_fd, host_name, &st) || !S_ISDIR(st.st_mode)) return Error::kPathNotFound;
  if (is_valid_dos_name(host_name)) {
    std::string upper = to_upper(host_name);
    const bool owns =
        host_name == upper || (host_name == to_lower(host_name) && !stat_entry(dir_fd, upper, &st));
    if (owns) {
      *dos_name = std::move(upper);
      return Error::kNone;
    }
  }
  const DirStream dir = read_directory(dir_fd);
  if (!dir) {
    // A directory that may be entered but not read: the spellings that fold alike are looked
    // up, and no host byte ever stands in for a DOS name.
    std::vector<std::string> others;
    for (const std::string& spelling : {to_upper(host_name), to_lower(host_name)}) {
      if (spelling != host_name && stat_entry(dir_fd, spelling, &st)) others.push_back(spelling);
    }
    *dos_name = dos_name_unlisted(host_name, others);
    return Error::kNone;
  }
  std::vector<std::string> names;
  read_names(dir.get(), &names, nullptr);
  const auto it = std::find(names.begin(), names.end(), host_name);
  if (it == names.end()) return Error::kPathNotFound;
  *dos_name = std::move(assign_dos_names(names)[it - names.begin()]);
  return Error::kNone;
}

}  // namespace platform
