// The DOS view of the host file system, its types: drive C: is the host's "/"; every entry of a
// host directory shows under one DOS name, unique in that directory (see dir_names.h). The
// steps on the host that use them are DosView's (dos_view.h). The functions here work on the
// names alone and never touch the disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class EntryKind {
  kFile,
  kDirectory,
  kLink,    // shown as a file; never entered or removed as a directory
  kSystem,  // devices, FIFOs, sockets: listed as files of size 0, never opened or changed
};

// A host entry as the host knows it whatever its name: a name that stays, with the same
// identity, names the same entry (see same_entry).
struct EntryIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint32_t type = 0;  // the host's kind of entry (the S_IFMT bits of its mode)
  std::int64_t birth = 0;  // when it was made, in nanoseconds; 0 when the host does not tell
};

// The same entry: the same device, inode and kind, and, when both tell it, the same birth time,
// since a file system may give a removed entry's inode number to the next one made.
bool same_entry(const EntryIdentity& a, const EntryIdentity& b);

struct DosEntry {
  std::string host_name;
  std::string dos_name;  // upper case, "NAME" or "NAME.EXT"
  EntryKind kind = EntryKind::kFile;
  bool read_only = false;  // a file without its owner's write permission
  std::uint64_t size = 0;  // 0 for directories; a link's own size, never its target's
  std::int64_t mtime = 0;  // seconds since the epoch
  EntryIdentity identity;

  bool is_directory() const { return kind == EntryKind::kDirectory; }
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

// A directory as the host knows it whatever its path (which a rename does not change): its
// device and inode.
struct DirIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const DirIdentity&) const = default;
};

struct VolumeInfo {
  std::string label;  // empty: no label
  std::uint32_t serial = 0;
  std::uint64_t free_bytes = 0;
};

// "C:\", the root of the drive.
DosDir root_dir();

// The directory's parent ("C:\" is its own parent).
DosDir parent_of(const DosDir& dir);

// The subdirectory of `dir` that shows as `dos_name` and is `host_name` on the host.
DosDir child_dir(const DosDir& dir, std::string_view dos_name, std::string_view host_name);

// True when both name the same directory by both their paths. It is the test only where a path
// is all that is handed over (the current directory a process is started with or hands back,
// see handover.h); where a handle is at hand, the directory's identity decides (directory_id).
bool same_path(const DosDir& a, const DosDir& b);

// The host name of `dir` when it is a subdirectory of `parent`, one component below it in both
// the host and the DOS view; empty when it is not ("." and ".." name no subdirectory).
std::string_view child_name(const DosDir& dir, const DosDir& parent);

// True when `dir` is the subdirectory `dos_name` of `parent` (folded, trailing blanks
// ignored), as child_name finds it.
bool is_child_of(const DosDir& dir, const DosDir& parent, std::string_view dos_name);

// The host path of the entry `host_name` in the host directory `dir` ("/" + name at the root).
std::string join_host(const std::string& dir, std::string_view host_name);

// A DOS path split at its drive: "C:\A" gives "C:" and "\A", "A\B" gives "" and "A\B".
struct DrivePath {
  std::string_view drive;  // "" or a letter and ":"
  std::string_view rest;
};
DrivePath split_drive(std::string_view dos_path);

// True for a path that starts at the root of its drive ("\X", "C:\X"); "X", "C:X" and "..\X"
// are taken from a current directory instead.
bool is_rooted(std::string_view dos_path);

// A DOS path split before its last part, the blanks at its end dropped: "A\B\*.TXT" gives
// "A\B\" and "*.TXT", "\X" gives "\" and "X", "C:X" gives "C:" and "X", "X" gives "" and "X".
struct PathParts {
  std::string_view directory;  // "": the current directory
  std::string_view last;
};
PathParts split_last_part(std::string_view dos_path);

// One part of a DOS path as typed: its name without the double quotes, and whether any of it
// stood inside them, which lets it be a host name spelled as the host spells it.
struct TypedPart {
  std::string name;
  bool quoted = false;
};

// A DOS path as typed, split at every "\" (inside double quotes too, so no name holds one).
// Double quotes group a name that holds blanks, around the whole path or a part of it
// ("C:\My Dir\A.TXT" in quotes, or C:\"My Dir"\A.TXT), and are no part of any name; a quote
// left open runs to the end, and no name can hold a quote. Blanks at the end of a part are
// dropped unless they stand inside quotes.
struct TypedPath {
  std::string drive;  // "" or a letter and ":"
  bool rooted = false;
  std::vector<TypedPart> parts;  // empty ones (as after a trailing "\") are left out
};
TypedPath parse_typed_path(std::string_view dos_path);

// `text` without its double quotes.
std::string unquoted(std::string_view text);

// True for the drive that holds the host file system, "C:" in either case.
bool is_host_drive(std::string_view drive);

}  // namespace platform
