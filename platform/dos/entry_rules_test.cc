#include "platform/dos/entry_rules.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform {
namespace {

constexpr Error kOk = Error::kNone;
constexpr Error kNo = Error::kPathFileAccessError;

TEST(EntryRulesTest, EachStepRefusesWhatItMayNotTouch) {
  const struct {
    EntryKind kind;
    bool read_only;
    std::uint64_t links;
    Error read, write, remove, rename;
  } cases[] = {
      {EntryKind::kFile, false, 1, kOk, kOk, kOk, kOk},
      {EntryKind::kFile, true, 1, kOk, kNo, kNo, kOk},
      // Another name of the file: written under this one, it would change there too.
      {EntryKind::kFile, false, 2, kOk, kNo, kOk, kOk},
      {EntryKind::kFile, true, 3, kOk, kNo, kNo, kOk},
      {EntryKind::kLink, false, 1, kOk, kNo, kOk, kOk},
      {EntryKind::kLink, true, 1, kOk, kNo, kNo, kOk},
      {EntryKind::kDirectory, false, 2, kNo, kNo, kOk, kNo},
      {EntryKind::kDirectory, true, 2, kNo, kNo, kNo, kNo},
      {EntryKind::kSystem, false, 1, kNo, kNo, kNo, kNo},
  };
  for (const auto& c : cases) {
    DosEntry entry;
    entry.kind = c.kind;
    entry.read_only = c.read_only;
    entry.links = c.links;
    const int at = static_cast<int>(&c - cases);
    EXPECT_EQ(check_readable(entry), c.read) << at;
    EXPECT_EQ(check_writable(entry), c.write) << at;
    EXPECT_EQ(check_deletable(entry), c.remove) << at;
    EXPECT_EQ(check_renamable(entry), c.rename) << at;
  }
}

}  // namespace
}  // namespace platform
