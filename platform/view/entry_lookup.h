// The entries of one host directory in the DOS view, through a descriptor of that directory
// (O_PATH is enough for lookups; listing reads it): every entry is looked at by fstatat without
// following links, so a name is never resolved from a path string again.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_fs.h"
#include "platform/view/host_entry.h"

namespace platform {

class NameTable;

// The identity of the directory that `dir_fd` holds; false when the host can't say.
bool directory_id(int dir_fd, DirIdentity* id);

// Every entry of the directory except "." and "..", in the host directory's own order, with
// DOS names assigned; system entries included and marked. An entry that can't be
// looked at is left out. kPathNotFound when the directory can't be read; the table's failure()
// when it could not take the names.
//
// With the run's name table (`names`, see name_table.h), an entry still holds the name the
// table recorded for it in this directory (the same inode and kind), and no other entry gets
// that name; the name of every other entry is recorded.
//
// `known_id`, when given, is the directory's identity (directory_id) as the caller has it
// already, so that the table's lookups don't ask the host for it again; so for every function
// below that takes it.
Error list_directory(int dir_fd, std::vector<DosEntry>* entries, NameTable* names = nullptr,
                     const DirIdentity* known_id = nullptr);

// The entries of list_directory, in its order and named as it names them, each handed to
// `each` as soon as it is looked at, so that a caller that writes each at once holds no more
// than the directory's names. An error ends the calls; those made stand.
Error for_each_entry(int dir_fd, const std::function<void(const DosEntry&)>& each,
                     NameTable* names = nullptr, const DirIdentity* known_id = nullptr);

// Finds the entry whose DOS name is `dos_name` (case-insensitive, trailing blanks ignored).
// kFileNotFound when there is none (kPathNotFound when the directory had to be read and can't be).
//
// With the run's name table, a name recorded for this directory names the entry recorded and no
// other, for the whole run: it is found at once while that entry is there, kFileNotFound once
// it is gone (a new file may then be made under it, exclusively), and kPathFileAccessError when
// another entry stands under it (another inode, or the same one born at another time).
// Otherwise, as without the table, a name that the host spells in upper or lower case is found
// without reading the directory, and any other is settled from the directory's names with
// those the table holds for its other entries kept. Without the table, an alias is settled from
// its rivals alone (rivals_for_alias). Only the entry found is looked at.
Error find_entry(int dir_fd, std::string_view dos_name, DosEntry* entry, NameTable* names = nullptr,
                 const DirIdentity* known_id = nullptr);

// Finds the entry whose host name is exactly `host_name`, with the DOS name it shows under (as
// list_directory names it, the run's table heeded). kFileNotFound when there is none, or when
// `host_name` is no name of an entry ("", "." and "..", or holding "/").
Error find_host_entry(int dir_fd, std::string_view host_name, DosEntry* entry,
                      NameTable* names = nullptr, const DirIdentity* known_id = nullptr);

// Records in the run's table that `dos_name` of the directory names the entry `host_name`,
// whose status is `status`, as a listing records what it shows; kNone as well when the table
// holds that already. What the table's failure() says when it can't take it (kOutOfMemory when
// it says nothing), kPathFileAccessError when it holds the name for another entry.
Error hold_name(int dir_fd, NameTable& names, const std::string& dos_name,
                const std::string& host_name, const HostStatus& status,
                const DirIdentity* known_id = nullptr);

// The DOS name that the entry `host_name` of the directory has, taking the fast path when the
// host spelling settles it; kPathNotFound when it is missing. Whether it is a directory, the
// caller's opening of it settles (see open_subdirectory).
Error dos_name_of_subdirectory(int dir_fd, const std::string& host_name, std::string* dos_name);

}  // namespace platform
