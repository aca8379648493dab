/*
 * Runs all four rules over combinations of entry kind and read-only flag, so a change to one rule
 * shows up beside the others.
 */
#include "platform/dos/entry_rules.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr Error kOk = Error::kNone;
constexpr Error kNo = Error::kPathFileAccessError;

TEST(EntryRulesTest, EachStepRefusesWhatItMayNotTouch) {
  // A read-only file may still be read and renamed, but not written or deleted.
  const struct {
    EntryKind kind;
    bool read_only;
    Error read, write, remove, rename;
  } cases[] = {
      {EntryKind::kFile, false, kOk, kOk, kOk, kOk},
      {EntryKind::kFile, true, kOk, kNo, kNo, kOk},
      {EntryKind::kLink, false, kOk, kNo, kOk, kOk},
      {EntryKind::kLink, true, kOk, kNo, kNo, kOk},
      {EntryKind::kDirectory, false, kNo, kNo, kOk, kNo},
      {EntryKind::kDirectory, true, kNo, kNo, kNo, kNo},
      {EntryKind::kSystem, false, kNo, kNo, kNo, kNo},
  };
  for (const auto& c : cases) {
    DosEntry entry;
    entry.kind = c.kind;
    entry.read_only = c.read_only;
    // Gives the row's index for the failure message; c must stay a reference into cases for the
    // subtraction to be valid.
    const int at = static_cast<int>(&c - cases);
    EXPECT_EQ(check_readable(entry), c.read) << at;
    EXPECT_EQ(check_writable(entry), c.write) << at;
    EXPECT_EQ(check_deletable(entry), c.remove) << at;
    EXPECT_EQ(check_renamable(entry), c.rename) << at;
  }
}

}  // namespace
}  // namespace platform
