#include "platform/view/name_table.h"
#include "tests/support/file_size_limit.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

NamedEntry named(std::string dos, std::string host, std::uint64_t ino) {
  return {std::move(dos), std::move(host), {7, ino, 0040000}};
}

bool same(const NamedEntry& a, const NamedEntry& b) {
  return a.dos_name == b.dos_name && a.host_name == b.host_name &&
         a.identity.device == b.identity.device && a.identity.inode == b.identity.inode &&
         a.identity.type == b.identity.type;
}

TEST(NameTableTest, FindsWhatWasRecordedByDirectoryAndName) {
  std::unique_ptr<NameTable> table = NameTable::create();
  ASSERT_NE(table, nullptr);
  const DirIdentity root{7, 100};
  const DirIdentity other{7, 200};
  ASSERT_TRUE(table->record(root, named("FOO", "FOO", 1)));
  ASSERT_TRUE(table->record(root, named("F5K2QA~1", "foo", 2)));
  ASSERT_TRUE(table->record(other, named("FOO", "foo", 3)));

  NamedEntry found;
  ASSERT_TRUE(table->find(root, "F5K2QA~1", &found));
  EXPECT_TRUE(same(found, named("F5K2QA~1", "foo", 2)));
  ASSERT_TRUE(table->find(other, "FOO", &found));
  EXPECT_TRUE(same(found, named("FOO", "foo", 3)));
  EXPECT_FALSE(table->find(root, "BAR", &found));
  EXPECT_FALSE(table->find({8, 100}, "FOO", &found));
  EXPECT_FALSE(table->find(root, "", &found));
}

TEST(NameTableTest, LatestRecordOfANameWins) {
  std::unique_ptr<NameTable> table = NameTable::create();
  const DirIdentity dir{7, 100};
  ASSERT_TRUE(table->record(dir, named("FOO", "FOO", 1)));
  ASSERT_TRUE(table->record(dir, named("BAR", "bar", 2)));
  ASSERT_TRUE(table->record(dir, named("FOO", "foo", 3)));

  NamedEntry found;
  ASSERT_TRUE(table->find(dir, "FOO", &found));
  EXPECT_EQ(found.host_name, "foo");
  std::vector<NamedEntry> names = table->names_in(dir);
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return a.dos_name < b.dos_name; });
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(same(names[0], named("BAR", "bar", 2)));
  EXPECT_TRUE(same(names[1], named("FOO", "foo", 3)));
  EXPECT_TRUE(table->names_in({7, 101}).empty());
}

TEST(NameTableTest, RefusesWhatNoDirectoryEntryCouldBe) {
  std::unique_ptr<NameTable> table = NameTable::create();
  for (const NamedEntry& entry :
       {named("", "a", 1), named("TOOLONGNAME.EXT", "a", 1), named("A", "", 1), named("A", ".", 1),
        named("A", "..", 1), named("A", "x/y", 1), named("A", std::string(256, 'a'), 1)}) {
    EXPECT_FALSE(table->record({7, 1}, entry)) << entry.dos_name << " " << entry.host_name;
  }
  EXPECT_TRUE(table->names_in({7, 1}).empty());
}

// Thousands of entries in one directory grow both the file and the buckets; another process's
// view of the same file (an interpreter started later) finds them all and adds its own. A name
// recorded again before the growth is still found as it was recorded last.
TEST(NameTableTest, GrowsAndIsSharedThroughItsDescriptor) {
  std::unique_ptr<NameTable> table = NameTable::create();
  const DirIdentity dir{7, 100};
  constexpr int kEntries = 20000;
  ASSERT_TRUE(table->record(dir, named("N0", "earlier host", 0)));
  for (int i = 0; i < kEntries / 2; ++i) {
    ASSERT_TRUE(table->record(dir, named("N" + std::to_string(i), "host " + std::to_string(i), i)));
  }
  std::unique_ptr<NameTable> later = NameTable::attach(::fcntl(table->fd(), F_DUPFD_CLOEXEC, 3));
  ASSERT_NE(later, nullptr);
  for (int i = kEntries / 2; i < kEntries; ++i) {
    ASSERT_TRUE(later->record(dir, named("N" + std::to_string(i), "host " + std::to_string(i), i)));
  }
  for (NameTable* view : {table.get(), later.get()}) {
    for (int i = 0; i < kEntries; i += 997) {
      NamedEntry found;
      ASSERT_TRUE(view->find(dir, "N" + std::to_string(i), &found)) << i;
      EXPECT_EQ(found.host_name, "host " + std::to_string(i));
      EXPECT_EQ(found.identity.inode, static_cast<std::uint64_t>(i));
    }
    EXPECT_EQ(view->names_in(dir).size(), static_cast<std::size_t>(kEntries));
  }
}

TEST(NameTableTest, AttachLeavesAnythingElseAlone) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  EXPECT_EQ(NameTable::attach(pipe_fds[0]), nullptr);
  EXPECT_EQ(::fcntl(pipe_fds[0], F_GETFD), 0) << "the descriptor is still open";
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);

  const int file = ::memfd_create("other", MFD_CLOEXEC);
  const std::string text(4096, 'x');
  ASSERT_EQ(::write(file, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  EXPECT_EQ(NameTable::attach(file), nullptr);
  EXPECT_EQ(NameTable::attach(-1), nullptr);
  EXPECT_GE(::fcntl(file, F_GETFD), 0);
  ::close(file);
}

// A table whose buckets or records were overwritten finds nothing in them and reads nothing
// outside the file.
TEST(NameTableTest, DamagedRecordsAreNotTrusted) {
  // The header takes 56 bytes and the first buckets the next 8 KiB.
  for (const off_t from : {56, 56 + 8192}) {
    std::unique_ptr<NameTable> table = NameTable::create();
    const DirIdentity dir{7, 100};
    for (int i = 0; i < 50; ++i) {
      ASSERT_TRUE(table->record(dir, named("N" + std::to_string(i), "h", i)));
    }
    struct stat st;
    ASSERT_EQ(::fstat(table->fd(), &st), 0);
    const std::string junk(static_cast<std::size_t>(st.st_size - from), '\xFF');
    ASSERT_EQ(::pwrite(table->fd(), junk.data(), junk.size(), from),
              static_cast<ssize_t>(junk.size()));
    NamedEntry found;
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(table->find(dir, "N" + std::to_string(i), &found));
    EXPECT_TRUE(table->names_in(dir).empty());
  }
}

// A record whose host name would run on past the records, into bytes the file holds beyond
// them, is not given out.
TEST(NameTableTest, AHostNamePastTheRecordsIsNotTrusted) {
  std::unique_ptr<NameTable> table = NameTable::create();
  const DirIdentity dir{7, 100};
  // The directory's head record (80 bytes) at 8,248, after the header and the buckets, then this
  // one, its host name filling it to its end at 8,416.
  ASSERT_TRUE(table->record(dir, named("N", "hostname", 1)));
  const off_t record = 8248 + 80;
  const off_t end = record + 88;
  const std::string beyond(4096, 'x');
  ASSERT_EQ(::pwrite(table->fd(), beyond.data(), beyond.size(), end),
            static_cast<ssize_t>(beyond.size()));
  const std::uint16_t host_len = 8 + 100;
  ASSERT_EQ(::pwrite(table->fd(), &host_len, sizeof host_len, record + 52),
            static_cast<ssize_t>(sizeof host_len));
  NamedEntry found;
  EXPECT_FALSE(table->find(dir, "N", &found)) << found.host_name;
  EXPECT_TRUE(table->names_in(dir).empty());
}

// A header whose numbers lead outside the file, or past the ends of the numbers themselves, is
// refused: the table is not taken up at all.
TEST(NameTableTest, DamagedHeaderIsRefused) {
  struct Damage {
    const char* what;
    off_t at;  // the header's fields: magic, version, bucket_count, buckets, used, size, records,
               // failure
    std::uint64_t value;
  };
  for (const Damage& damage : {Damage{"used_not_aligned", 24, 8192 + 56 + 1},
                               Damage{"buckets_past_the_end", 16, ~std::uint64_t{7}},
                               Damage{"more_records_than_fit", 40, std::uint64_t{1} << 60}}) {
    std::unique_ptr<NameTable> table = NameTable::create();
    ASSERT_TRUE(table->record({7, 100}, named("N", "h", 1)));
    ASSERT_EQ(::pwrite(table->fd(), &damage.value, sizeof damage.value, damage.at),
              static_cast<ssize_t>(sizeof damage.value));
    const int fd = ::fcntl(table->fd(), F_DUPFD_CLOEXEC, 3);
    EXPECT_EQ(NameTable::attach(fd), nullptr) << damage.what;
    ::close(fd);
  }
}

// Record offsets so large that the record's end would wrap around lead nowhere.
TEST(NameTableTest, OffsetsNearTheEndOfTheNumbersLeadNowhere) {
  std::unique_ptr<NameTable> table = NameTable::create();
  const DirIdentity dir{7, 100};
  ASSERT_TRUE(table->record(dir, named("N", "h", 1)));
  const std::vector<std::uint64_t> buckets(1024, ~std::uint64_t{7});
  const std::size_t bytes = buckets.size() * sizeof(std::uint64_t);
  ASSERT_EQ(::pwrite(table->fd(), buckets.data(), bytes, 56), static_cast<ssize_t>(bytes));
  NamedEntry found;
  EXPECT_FALSE(table->find(dir, "N", &found));
  EXPECT_TRUE(table->names_in(dir).empty());
}

using test_support::FileSizeLimit;

// A table that can't be made or can't grow says why, and so does every process that takes it up
// afterwards; what it holds stays found.
TEST(NameTableTest, TableThatCantGrowSaysWhy) {
  {
    const FileSizeLimit limit(4096);
    Error why = Error::kNone;
    EXPECT_EQ(NameTable::create(&why), nullptr);
    EXPECT_EQ(why, Error::kDiskFull);
  }
  std::unique_ptr<NameTable> table = NameTable::create();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->failure(), Error::kNone);
  const DirIdentity dir{7, 100};
  ASSERT_TRUE(table->record(dir, named("FIRST", "first", 1)));
  int recorded = 0;
  {
    const FileSizeLimit limit(64 * 1024);
    while (recorded < 10000 &&
           table->record(dir, named("N" + std::to_string(recorded), "host name", recorded))) {
      ++recorded;
    }
  }
  EXPECT_LT(recorded, 10000);
  EXPECT_EQ(table->failure(), Error::kDiskFull);
  NamedEntry found;
  EXPECT_TRUE(table->find(dir, "FIRST", &found));
  const int fd = ::fcntl(table->fd(), F_DUPFD_CLOEXEC, 3);
  std::unique_ptr<NameTable> taken = NameTable::attach(fd);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->failure(), Error::kDiskFull);
}

// This process's resident part of the run's table, in kB: the Rss of its mapping.
long table_resident_kb() {
  std::ifstream smaps("/proc/self/smaps");
  bool in_table = false;
  for (std::string line; std::getline(smaps, line);) {
    if (line.find(" /memfd:dos-names") != std::string::npos) in_table = true;
    if (in_table && line.starts_with("Rss:")) return std::stol(line.substr(4));
  }
  return -1;
}

// Every use brings pages of the table into this process's memory; a release after any of
// them lets all but the header's page go again, so the utility's memory stays flat however
// many names its run lists.
TEST(NameTableTest, ReleaseLetsGoOfThePagesEveryUseTouched) {
  std::unique_ptr<NameTable> table = NameTable::create();
  ASSERT_NE(table, nullptr);
  const DirIdentity dir{7, 100};
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "N" + std::to_string(i);
    ASSERT_TRUE(table->record(dir, named(name, name, 1000 + i)));
  }
  const long page_kb = ::sysconf(_SC_PAGESIZE) / 1024;
  table->release_pages();
  ASSERT_EQ(table_resident_kb(), page_kb);
  NamedEntry found;
  const struct {
    const char* what;
    std::function<void()> use;
  } uses[] = {
      {"find", [&] { EXPECT_TRUE(table->find(dir, "N2999", &found)); }},
      {"names_in", [&] { EXPECT_EQ(table->names_in(dir).size(), 3000u); }},
      {"record", [&] { EXPECT_TRUE(table->record(dir, named("NEW", "new", 1))); }},
  };
  for (const auto& u : uses) {
    SCOPED_TRACE(u.what);
    u.use();
    EXPECT_GT(table_resident_kb(), page_kb);
    table->release_pages();
    EXPECT_EQ(table_resident_kb(), page_kb);
  }
}

}  // namespace
}  // namespace platform
