#include "platform/view/host_entry.h"

#include <utility>

namespace platform {
namespace {

EntryKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kFile;
  if (S_ISDIR(mode)) return EntryKind::kDirectory;
  if (S_ISLNK(mode)) return EntryKind::kLink;
  return EntryKind::kSystem;
}

}  // namespace

DosEntry entry_from_stat(std::string host_name, const struct stat& st) {
  DosEntry entry;
  entry.host_name = std::move(host_name);
  entry.kind = kind_of(st.st_mode);
  entry.read_only = entry.kind == EntryKind::kFile && (st.st_mode & S_IWUSR) == 0;
  // A system entry is never opened, so it holds nothing the view could read.
  const bool holds_bytes = entry.kind == EntryKind::kFile || entry.kind == EntryKind::kLink;
  entry.size = holds_bytes ? static_cast<std::uint64_t>(st.st_size) : 0;
  entry.mtime = static_cast<std::int64_t>(st.st_mtime);
  return entry;
}

}  // namespace platform
