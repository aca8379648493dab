#include "platform/dos/entry_rules.h"

namespace platform {
namespace {

Error refused_unless(bool allowed) {
  return allowed ? Error::kNone : Error::kPathFileAccessError;
}

}  // namespace

Error check_readable(const DosEntry& entry) {
  return refused_unless(entry.kind != EntryKind::kDirectory && entry.kind != EntryKind::kSystem);
}

Error check_writable(const DosEntry& entry) {
  return refused_unless(entry.kind == EntryKind::kFile && !entry.read_only && entry.links <= 1);
}

Error check_deletable(const DosEntry& entry) {
  return refused_unless(!entry.read_only && entry.kind != EntryKind::kSystem);
}

Error check_renamable(const DosEntry& entry) {
  return refused_unless(entry.kind != EntryKind::kDirectory && entry.kind != EntryKind::kSystem);
}

}  // namespace platform
