// The run's name table: every DOS name that a listing of this run showed, with the host entry it
// named then, so that a later command of the run finds that entry in O(1) under that name,
// whatever else has come or gone in its directory since.
//
// The table lives in an unnamed memory file (memfd) that the utility creates for its run and
// hands to every interpreter it starts (see handover.h); it goes when the last of them ends.
// Only one process uses it at a time, as the utility waits for each interpreter. Records are
// never removed: a later record of the same name in the same directory replaces the earlier
// one for finding. Whoever reads a record checks it against the host (the entry's inode and
// birth time) before trusting it. A table that can't grow records nothing more; what it holds
// stays valid, and the table keeps why it could not grow, for the utility to end its run by
// (failure()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_fs.h"

namespace platform {

// One host entry under its DOS name, with what tells that the entry is still the same one.
struct NamedEntry {
  std::string dos_name;   // upper case, as the listing showed it
  std::string host_name;  // a name in the directory: never empty, ".", ".." or holding "/"
  EntryIdentity identity;
};

class NameTable {
 public:
  // A new, empty table for a run; null when the host can't make one, with *why (when given) the
  // reason: kDiskFull, kOutOfMemory or kTooManyFiles.
  static std::unique_ptr<NameTable> create(Error* why = nullptr);
  // The table that `fd` holds, or null when it holds none: it is then left alone, with *why
  // (when given) the reason: kOutOfMemory when the host can't map it or it does not check out.
  static std::unique_ptr<NameTable> attach(int fd, Error* why = nullptr);
  ~NameTable();
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;

  // The descriptor to hand over; the table owns it.
  int fd() const { return fd_; }

  // The latest entry recorded under `dos_name` in `dir`; false when there is none.
  bool find(const DirIdentity& dir, std::string_view dos_name, NamedEntry* out);
  // The latest entry recorded for each DOS name in `dir`, in no particular order; with
  // `wanted`, only those whose host name it accepts.
  std::vector<NamedEntry> names_in(
      const DirIdentity& dir, const std::function<bool(std::string_view host_name)>& wanted = {});
  // Lets go of the pages this process has touched, all but the header's: they stay in the
  // memory file for the next process of the run, and come back at the next use. Nothing to do
  // when no find, names_in or record came since the last release.
  void release_pages();
  // Records `entry` under its DOS name in `dir`. False when the table could not take it: an
  // entry it can't hold, or a table that could not grow (then failure() says why).
  bool record(const DirIdentity& dir, const NamedEntry& entry);
  // Why the table could not grow, the first time any process of the run found it could not
  // (kDiskFull, kOutOfMemory, kTooManyFiles), or kOutOfMemory for a table that no longer checks
  // out; kNone while it can take every name.
  Error failure();

 private:
  struct Header;
  struct Record;
  struct Retired;

  NameTable(int fd, char* base, std::size_t mapped);
  Header* header() const;
  // Maps the whole file again when another process has grown it; false if that fails.
  bool follow_growth();
  // A valid record at `offset`, or null: nothing in the file is trusted unchecked.
  const Record* record_at(std::uint64_t offset) const;
  // The newest record of `dos_name` in `dir` ("" is the directory's own head record).
  std::uint64_t find_offset(const DirIdentity& dir, std::string_view dos_name) const;
  std::uint64_t append(const DirIdentity& dir, const NamedEntry& entry);
  bool ensure_room(std::size_t bytes);
  // Keeps the first reason the table could not grow.
  void note_failure(Error why);
  bool grow_buckets();
  void relink_records(std::uint64_t end);
  void link_into_bucket(std::uint64_t offset);

  int fd_;
  char* base_;
  std::size_t mapped_;
  bool touched_ = false;  // a use went past the header since the last release_pages
};

}  // namespace platform
