#include "platform/view/entry_lookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>

#include "platform/dos/dir_names.h"
#include "platform/dos/dos_name.h"
#include "platform/view/host_dir.h"
#include "platform/view/host_entry.h"
#include "platform/view/kernel_calls.h"
#include "platform/view/name_table.h"

namespace platform {
namespace {

// The host names in the directory's own order, read from its first one on the handle itself,
// which may be one a step borrowed: a copy would share its offset all the same, and nothing
// else reads from it meanwhile. False for a directory that can't be read (a path-only handle
// gives none).
bool read_names(int dir_fd, std::vector<std::string>* names) {
  if (::lseek(dir_fd, 0, SEEK_SET) != 0) return false;
  alignas(KernelDirRecord) char buffer[32 * 1024];
  long got;
  while ((got = kernel_read_dir(dir_fd, buffer, sizeof buffer)) > 0) {
    for (long at = 0; at < got;) {
      const char* record = buffer + at;
      at += reinterpret_cast<const KernelDirRecord*>(record)->d_reclen;
      const char* host_name = record + kDirRecordNameAt;
      const std::string_view name = host_name;
      if (name == "." || name == "..") continue;
      names->emplace_back(name);
    }
  }
  return got == 0;
}

bool stat_entry(int dir_fd, const std::string& host_name, HostStatus* st) {
  return status_at(dir_fd, host_name.c_str(), false, st);
}

// The entry `host_name` under `dos_name`: kFileNotFound when it is not there or can't be looked
// at, and a host short of descriptors or memory as such.
Error found_as(int dir_fd, const std::string& host_name, const std::string& dos_name,
               DosEntry* entry) {
  HostStatus st;
  if (!stat_entry(dir_fd, host_name, &st)) {
    return resource_error_or(error_from_errno(errno, FileStep::kLookUp), Error::kFileNotFound);
  }
  *entry = entry_from_status(host_name, st);
  entry->dos_name = dos_name;
  return Error::kNone;
}

bool is_entry(const NamedEntry& named, const HostStatus& st) {
  return same_entry(named.identity, identity_of(st));
}

NamedEntry named(const std::string& dos_name, const std::string& host_name, const HostStatus& st) {
  return {dos_name, host_name, identity_of(st)};
}

// The names the table holds for entries of the directory that are still the ones recorded, the
// i-th for the i-th host name ("" for none); each recorded entry is looked at, and with
// `seen` its status is kept beside its name for the caller, which need not look again.
std::vector<std::string> recorded_names(NameTable& names, const DirIdentity& dir, int dir_fd,
                                        const std::vector<std::string>& hosts,
                                        std::vector<HostStatus>* seen = nullptr) {
  std::vector<std::string> pinned;
  // Without a host name to match, the directory's records need not be gone over.
  if (hosts.empty()) return pinned;
  std::unordered_map<std::string_view, std::size_t> index;
  for (std::size_t i = 0; i < hosts.size(); ++i) index.emplace(hosts[i], i);
  const std::vector<NamedEntry> recorded =
      names.names_in(dir, [&](std::string_view host) { return index.contains(host); });
  if (recorded.empty()) return pinned;
  pinned.resize(hosts.size());
  if (seen != nullptr) seen->resize(hosts.size());
  for (const NamedEntry& entry : recorded) {
    const auto it = index.find(entry.host_name);
    if (it == index.end() || !pinned[it->second].empty()) continue;
    HostStatus st;
    if (stat_entry(dir_fd, entry.host_name, &st) && is_entry(entry, st)) {
      pinned[it->second] = entry.dos_name;
      if (seen != nullptr) (*seen)[it->second] = st;
    }
  }
  return pinned;
}

// The host names that may hold `name` when no table says: every spelling of a real name, or
// the rivals of an alias.
void keep_contenders(std::string_view name, std::vector<std::string>* hosts) {
  if (!could_be_alias(name)) {
    std::erase_if(*hosts, [&](const std::string& host) { return !folds_to(host, name); });
    return;
  }
  std::vector<std::string> rivals;
  for (std::size_t i : rivals_for_alias(*hosts, name)) rivals.push_back(std::move((*hosts)[i]));
  *hosts = std::move(rivals);
}

// The key of the directory `dir_fd` in the run's table: `known` when the caller has it, as the
// identity of an open handle never changes.
bool table_key(int dir_fd, const DirIdentity* known, DirIdentity* id) {
  if (known == nullptr) return directory_id(dir_fd, id);
  *id = *known;
  return true;
}

}  // namespace

bool directory_id(int dir_fd, DirIdentity* id) {
  struct stat st;
  if (::fstat(dir_fd, &st) != 0) return false;
  *id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return true;
}

// The names of the whole directory settle every DOS name first; then each entry is looked at,
// recorded and handed on in turn, so that no more than its names is held. A recorded name
// stays its entry's only while the entry looked at is still the one recorded: one replaced
// in between is left out, as one gone is.
Error for_each_entry(int dir_fd, const std::function<void(const DosEntry&)>& each, NameTable* names,
                     const DirIdentity* known_id) {
  std::vector<std::string> hosts;
  if (!read_names(dir_fd, &hosts)) {
    return error_from_errno(errno, FileStep::kOpenDirectory);
  }
  DirIdentity id;
  const bool recording = names != nullptr && table_key(dir_fd, known_id, &id);
  std::vector<HostStatus> seen;
  const std::vector<std::string> pinned =
      recording ? recorded_names(*names, id, dir_fd, hosts, &seen) : std::vector<std::string>();
  const std::vector<std::string> dos_names = assign_dos_names(hosts, pinned);
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    const bool recorded = i < pinned.size() && !pinned[i].empty();
    HostStatus st;
    // A recorded entry was looked at as its name was settled; any other is looked at now.
    if (recorded) {
      st = seen[i];
    } else if (!stat_entry(dir_fd, hosts[i], &st)) {
      continue;
    }
    NamedEntry held;
    if (recorded && !(names->find(id, dos_names[i], &held) && is_entry(held, st))) continue;
    // A name the table holds for an entry gone or replaced since stays that entry's: it never
    // comes to name this one. A name that can't hold for the rest of the run is never shown.
    if (recording && !recorded && !names->find(id, dos_names[i], &held) &&
        !names->record(id, named(dos_names[i], hosts[i], st))) {
      if (const Error why = names->failure(); why != Error::kNone) return why;
    }
    DosEntry entry = entry_from_status(hosts[i], st);
    entry.dos_name = dos_names[i];
    each(entry);
  }
  return Error::kNone;
}

Error list_directory(int dir_fd, std::vector<DosEntry>* entries, NameTable* names,
                     const DirIdentity* known_id) {
  entries->clear();
  return for_each_entry(
      dir_fd, [&](const DosEntry& entry) { entries->push_back(entry); }, names, known_id);
}

// A name the table holds names its entry or nothing. Otherwise the upper-case spelling always
// owns its name and the lower-case one owns it when the upper one is missing, so two lookups
// settle those. Any other owner needs the directory's names, and only the owner found is looked
// at: an entry gone by then is not found.
Error find_entry(int dir_fd, std::string_view dos_name, DosEntry* entry, NameTable* names,
                 const DirIdentity* known_id) {
  const std::string name = to_upper(trim_trailing_blanks(dos_name));
  if (!is_valid_dos_name(name)) return Error::kFileNotFound;
  DirIdentity id;
  const bool with_table = names != nullptr && table_key(dir_fd, known_id, &id);
  NamedEntry recorded;
  if (with_table && names->find(id, name, &recorded)) {
    HostStatus st;
    if (!stat_entry(dir_fd, recorded.host_name, &st)) {
      return error_from_errno(errno, FileStep::kLookUp);
    }
    if (!is_entry(recorded, st)) return Error::kPathFileAccessError;
    *entry = entry_from_status(recorded.host_name, st);
    entry->dos_name = name;
    return Error::kNone;
  }
  if (Error e = found_as(dir_fd, name, name, entry); e != Error::kFileNotFound) return e;
  const std::string lower = to_lower(name);
  if (lower != name) {
    if (Error e = found_as(dir_fd, lower, name, entry); e != Error::kFileNotFound) return e;
  }

  std::vector<std::string> hosts;
  if (!read_names(dir_fd, &hosts)) return error_from_errno(errno, FileStep::kOpenDirectory);
  // Only a contender can hold the name: none of the others is recorded under it, and the names
  // recorded for them are theirs, so they take nothing from a contender.
  keep_contenders(name, &hosts);
  std::vector<std::string> pinned;
  if (with_table) pinned = recorded_names(*names, id, dir_fd, hosts);
  const std::vector<std::string> dos_names = assign_dos_names(hosts, pinned);
  const auto it = std::find(dos_names.begin(), dos_names.end(), name);
  if (it == dos_names.end()) return Error::kFileNotFound;
  return found_as(dir_fd, hosts[it - dos_names.begin()], name, entry);
}

// An 8.3 spelling is settled by the lookup of its DOS name when it owns that name; any other
// needs the names of the whole directory, or, where it can't be read, the spellings folding
// alike.
Error find_host_entry(int dir_fd, std::string_view host_name, DosEntry* entry, NameTable* names,
                      const DirIdentity* known_id) {
  const std::string host(host_name);
  HostStatus st;
  if (!is_host_name(host) || !stat_entry(dir_fd, host, &st)) {
    return Error::kFileNotFound;
  }
  if (is_valid_dos_name(host) && find_entry(dir_fd, host, entry, names, known_id) == Error::kNone &&
      entry->host_name == host) {
    return Error::kNone;
  }
  std::vector<DosEntry> entries;
  const Error listed = list_directory(dir_fd, &entries, names, known_id);
  if (listed == Error::kNone) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const DosEntry& e) { return e.host_name == host; });
    if (it == entries.end()) return Error::kFileNotFound;
    *entry = std::move(*it);
    return Error::kNone;
  }
  if (listed != Error::kPathNotFound) return listed;
  std::string dos_name;
  if (dos_name_of_subdirectory(dir_fd, host, &dos_name) != Error::kNone) {
    return Error::kFileNotFound;
  }
  return found_as(dir_fd, host, dos_name, entry);
}

Error hold_name(int dir_fd, NameTable& names, const std::string& dos_name,
                const std::string& host_name, const HostStatus& status,
                const DirIdentity* known_id) {
  DirIdentity id;
  if (!table_key(dir_fd, known_id, &id)) return error_from_errno(errno, FileStep::kOpenDirectory);
  NamedEntry held;
  if (names.find(id, dos_name, &held)) {
    return held.host_name == host_name && is_entry(held, status) ? Error::kNone
                                                                 : Error::kPathFileAccessError;
  }
  if (names.record(id, named(dos_name, host_name, status))) return Error::kNone;
  const Error why = names.failure();
  return why != Error::kNone ? why : Error::kOutOfMemory;
}

Error dos_name_of_subdirectory(int dir_fd, const std::string& host_name, std::string* dos_name) {
  HostStatus st;
  if (!stat_entry(dir_fd, host_name, &st)) {
    return resource_error_or(error_from_errno(errno, FileStep::kLookUp), Error::kPathNotFound);
  }
  if (is_valid_dos_name(host_name)) {
    std::string upper = to_upper(host_name);
    const bool owns =
        host_name == upper || (host_name == to_lower(host_name) && !stat_entry(dir_fd, upper, &st));
    if (owns) {
      *dos_name = std::move(upper);
      return Error::kNone;
    }
  }
  std::vector<std::string> names;
  if (!read_names(dir_fd, &names)) {
    // A directory that may be entered but not read: the spellings that fold alike are looked
    // up, and no host byte ever stands in for a DOS name.
    std::vector<std::string> others;
    for (const std::string& spelling : {to_upper(host_name), to_lower(host_name)}) {
      if (spelling != host_name && stat_entry(dir_fd, spelling, &st)) others.push_back(spelling);
    }
    *dos_name = dos_name_unlisted(host_name, others);
    return Error::kNone;
  }
  const auto it = std::find(names.begin(), names.end(), host_name);
  if (it == names.end()) return Error::kPathNotFound;
  *dos_name = std::move(assign_dos_names(names)[it - names.begin()]);
  return Error::kNone;
}

}  // namespace platform
