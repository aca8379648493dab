// The DOS view of the host file system. Drive C: is the host's "/"; every entry of a host
// directory shows under one DOS name, unique in that directory (see dos_name.h for aliases).
// Shared by the command interpreter and the utilities' own file steps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"

namespace platform {

enum class EntryKind {
  kFile,
  kDirectory,
  kLink,    // shown as a file; never entered or removed as a directory
  kSystem,  // devices, FIFOs, sockets: never shown, never opened
};

struct DosEntry {
  std::string host_name;
  std::string dos_name;  // upper case, "NAME" or "NAME.EXT"
  EntryKind kind = EntryKind::kFile;
  bool hidden = false;     // host name begins with "."
  bool read_only = false;  // a file without its owner's write permission
  std::uint64_t size = 0;  // 0 for directories; a link's own size, never its target's
  std::int64_t mtime = 0;  // seconds since the epoch

  bool is_directory() const { return kind == EntryKind::kDirectory; }
  // What a plain DIR shows: neither hidden nor system entries.
  bool shown() const { return !hidden && kind != EntryKind::kSystem; }
};

// A directory as DOS and the host both name it: "C:\TMP\TREE" and "/tmp/tree", "C:\" and "/".
// Kept side by side so that no step has to work out again the DOS names above it.
struct DosDir {
  std::string dos;
  std::string host;
  bool is_root() const { return host == "/"; }
};

// A file named in a directory: the directory, the DOS name (upper case, trailing blanks
// dropped) and the host path it stands for. For a missing file the host path is the one a new
// file gets: the DOS name in lower case.
struct DosFile {
  DosDir dir;
  std::string dos_name;
  std::string host_path;
  bool exists = false;
  DosEntry entry;  // valid when `exists`
};

// Every entry of a host directory except "." and "..", in the host directory's own order, with
// DOS names assigned; hidden and system entries included and marked.
// kPathNotFound when the directory can't be read.
Error list_directory(const std::string& host_dir, std::vector<DosEntry>* entries);

// Finds the entry whose DOS name is `dos_name` (case-insensitive, trailing blanks ignored).
// A name that the host spells in upper or lower case is found without reading the directory;
// any other is settled from the directory's names, and only the entry found is looked at.
// kFileNotFound when there is none (kPathNotFound when the directory had to be read and can't be).
Error find_entry(const std::string& host_dir, std::string_view dos_name, DosEntry* entry);

// The directory that a DOS path names from `cwd`: absolute ("C:\A\B", "\A"), relative
// ("A\B", "A "), "..", "." and "\"; "C:" alone is `cwd`. Links are never followed.
// kPathNotFound when a part is missing or is not a directory, for another drive and for "".
Error resolve_directory(const DosDir& cwd, std::string_view dos_path, DosDir* out);

// The file that a DOS path names from `cwd`: its directory must exist, the file need not.
// kBadFileName for wildcards, an empty name or characters DOS does not accept;
// kPathNotFound when the directory part does not resolve.
Error resolve_file(const DosDir& cwd, std::string_view dos_path, DosFile* out);

// The DOS view of a host directory given by its physical path, e.g. from getcwd().
Error dos_dir_of_host(const std::string& host_path, DosDir* out);

// The directory's parent ("C:\" is its own parent).
DosDir parent_of(const DosDir& dir);

// The host path of the entry `host_name` in the host directory `dir` ("/" + name at the root).
std::string join_host(const std::string& dir, std::string_view host_name);

struct VolumeInfo {
  std::string label;  // empty: no label
  std::uint32_t serial = 0;
  std::uint64_t free_bytes = 0;
};
Error volume_info(const std::string& host_dir, VolumeInfo* out);

}  // namespace platform
