#include "platform/view/name_table.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "platform/dos/stable_hash.h"

namespace platform {

namespace {

constexpr std::uint64_t kMagic = 0x53454d414e534f44;  // "DOSNAMES"
constexpr std::uint32_t kVersion = 4;
constexpr std::size_t kInitialSize = 64 * 1024;
constexpr std::uint32_t kInitialBuckets = 1024;
constexpr std::size_t kMaxDosName = 12;    // "NAME1234.EXT"
constexpr std::size_t kMaxHostName = 255;  // the host's longest name, for what is recorded
constexpr std::uint64_t kRetiredMark = 0x44455249544552ff;  // no record's first word
// How far the relinking of the records goes before it lets go of the pages behind it: a
// multiple of the page size.
constexpr std::uint64_t kReleaseStep = 64 * 1024;

std::size_t aligned(std::size_t bytes) {
  return (bytes + 7) & ~std::size_t{7};
}

// A name in one directory. Its length, read from a record, is held to the record's place by
// record_at.
bool is_host_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::uint32_t key_hash(const DirIdentity& dir, std::string_view dos_name) {
  char key[16 + kMaxDosName];
  std::memcpy(key, &dir.device, 8);
  std::memcpy(key + 8, &dir.inode, 8);
  std::memcpy(key + 16, dos_name.data(), dos_name.size());
  return stable_hash(std::string_view(key, 16 + dos_name.size()));
}

}  // namespace

// At the start of the file. Offsets count from the start of the file; 0 is "none".
struct NameTable::Header {
  std::uint64_t magic;
  std::uint32_t version;
  std::uint32_t bucket_count;  // a power of two
  std::uint64_t buckets;       // where the array of bucket_count record offsets lies
  std::uint64_t used;          // bytes written from the start of the file
  std::uint64_t size;          // the file's size, which the writer grows
  std::uint64_t records;       // records linked into the buckets
  std::uint32_t failure;       // the Error that stopped the table growing first, 0 for none
  std::uint32_t unused;
};

// A directory's head record has no DOS name; its next_in_dir is the directory's newest entry
// record, whose next_in_dir is the one before it. The host name's bytes follow the record.
struct NameTable::Record {
  std::uint64_t next_in_bucket;
  std::uint64_t next_in_dir;
  std::uint64_t dir_dev;
  std::uint64_t dir_ino;
  std::uint64_t dev;
  std::uint64_t ino;
  std::uint32_t type;
  std::uint16_t host_len;
  std::uint8_t dos_len;
  char dos[kMaxDosName];
  std::int64_t birth;

  std::string_view dos_name() const { return {dos, dos_len}; }
  std::string_view host_name() const { return {reinterpret_cast<const char*>(this + 1), host_len}; }
  bool in(const DirIdentity& dir) const { return dir_dev == dir.device && dir_ino == dir.inode; }
  NamedEntry entry() const {
    return {std::string(dos_name()), std::string(host_name()), {dev, ino, type, birth}};
  }
};

// Where a bucket array that growth left behind begins, so that a walk over the records steps
// over it.
struct NameTable::Retired {
  std::uint64_t mark;  // kRetiredMark
  std::uint64_t end;   // the offset just past the array
};

std::unique_ptr<NameTable> NameTable::create(Error* why) {
  const auto refused = [why](int host_errno, int fd) {
    if (fd >= 0) ::close(fd);
    if (why != nullptr) *why = error_from_errno(host_errno, FileStep::kMemoryFile);
    return nullptr;
  };
  const int fd = ::memfd_create("dos-names", MFD_CLOEXEC);
  if (fd < 0) return refused(errno, -1);
  // A host errno, returned rather than set.
  if (const int e = ::posix_fallocate(fd, 0, kInitialSize); e != 0) return refused(e, fd);
  void* base = ::mmap(nullptr, kInitialSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (base == MAP_FAILED) return refused(errno, fd);
  Header* header = static_cast<Header*>(base);
  header->magic = kMagic;
  header->version = kVersion;
  header->bucket_count = kInitialBuckets;
  header->buckets = aligned(sizeof(Header));
  header->used = header->buckets + kInitialBuckets * sizeof(std::uint64_t);
  header->size = kInitialSize;
  header->records = 0;
  header->failure = 0;
  return std::unique_ptr<NameTable>(new NameTable(fd, static_cast<char*>(base), kInitialSize));
}

std::unique_ptr<NameTable> NameTable::attach(int fd, Error* why) {
  Error ignored;
  if (why == nullptr) why = &ignored;
  *why = Error::kOutOfMemory;
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::size_t>(st.st_size) < sizeof(Header)) {
    return nullptr;
  }
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  void* base = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (base == MAP_FAILED) {
    *why = error_from_errno(errno, FileStep::kMemoryFile);
    return nullptr;
  }
  std::unique_ptr<NameTable> table(new NameTable(fd, static_cast<char*>(base), size));
  if (!table->follow_growth()) {
    table->fd_ = -1;  // not ours to close
    return nullptr;
  }
  *why = Error::kNone;
  return table;
}

NameTable::NameTable(int fd, char* base, std::size_t mapped)
    : fd_(fd), base_(base), mapped_(mapped) {}

NameTable::~NameTable() {
  ::munmap(base_, mapped_);
  if (fd_ >= 0) ::close(fd_);
}

NameTable::Header* NameTable::header() const {
  return reinterpret_cast<Header*>(base_);
}

// Checked whenever the table is used, as another process may have changed it since.
bool NameTable::follow_growth() {
  const Header* h = header();
  if (h->magic != kMagic || h->version != kVersion) return false;
  if (const std::uint64_t size = h->size; size > mapped_) {
    struct stat st;
    if (::fstat(fd_, &st) != 0 || static_cast<std::uint64_t>(st.st_size) < size) return false;
    void* base = ::mremap(base_, mapped_, size, MREMAP_MAYMOVE);
    if (base == MAP_FAILED) return false;
    base_ = static_cast<char*>(base);
    mapped_ = size;
    h = header();
  }
  // Every bound is checked without a sum that could wrap around, and no more records are
  // counted than the file could hold, so that a chain that runs in a circle ends.
  return h->bucket_count != 0 && (h->bucket_count & (h->bucket_count - 1)) == 0 &&
         h->used <= h->size && h->size <= mapped_ && h->used % 8 == 0 && h->buckets % 8 == 0 &&
         h->buckets >= sizeof(Header) && h->buckets <= h->used &&
         (h->used - h->buckets) / 8 >= h->bucket_count && h->records <= h->used / sizeof(Record);
}

const NameTable::Record* NameTable::record_at(std::uint64_t offset) const {
  const std::uint64_t used = header()->used;
  if (offset < sizeof(Header) || offset % 8 != 0 || offset > used ||
      used - offset < sizeof(Record)) {
    return nullptr;
  }
  const Record* record = reinterpret_cast<const Record*>(base_ + offset);
  if (record->dos_len > kMaxDosName || used - offset - sizeof(Record) < record->host_len) {
    return nullptr;
  }
  return record;
}

std::uint64_t NameTable::find_offset(const DirIdentity& dir, std::string_view dos_name) const {
  const Header* h = header();
  const std::uint64_t* buckets = reinterpret_cast<const std::uint64_t*>(base_ + h->buckets);
  std::uint64_t offset = buckets[key_hash(dir, dos_name) & (h->bucket_count - 1)];
  // A chain longer than the table has records is no chain of ours.
  for (std::uint64_t steps = 0; steps < h->records; ++steps) {
    const Record* record = record_at(offset);
    if (record == nullptr) return 0;
    if (record->in(dir) && record->dos_name() == dos_name) return offset;
    offset = record->next_in_bucket;
  }
  return 0;
}

bool NameTable::find(const DirIdentity& dir, std::string_view dos_name, NamedEntry* out) {
  if (dos_name.empty() || dos_name.size() > kMaxDosName || !follow_growth()) return false;
  touched_ = true;
  const Record* record = record_at(find_offset(dir, dos_name));
  if (record == nullptr || !is_host_name(record->host_name())) return false;
  *out = record->entry();
  return true;
}

std::vector<NamedEntry> NameTable::names_in(
    const DirIdentity& dir, const std::function<bool(std::string_view host_name)>& wanted) {
  std::vector<NamedEntry> names;
  if (!follow_growth()) return names;
  touched_ = true;
  const Record* head = record_at(find_offset(dir, ""));
  if (head == nullptr) return names;
  std::unordered_set<std::string_view> seen;
  std::uint64_t offset = head->next_in_dir;
  for (std::uint64_t steps = 0; steps < header()->records; ++steps) {
    const Record* record = record_at(offset);
    if (record == nullptr) break;
    if (record->in(dir) && record->dos_len != 0 && is_host_name(record->host_name()) &&
        seen.insert(record->dos_name()).second && (!wanted || wanted(record->host_name()))) {
      names.push_back(record->entry());
    }
    offset = record->next_in_dir;
  }
  return names;
}

bool NameTable::record(const DirIdentity& dir, const NamedEntry& entry) {
  if (entry.dos_name.empty() || entry.dos_name.size() > kMaxDosName ||
      entry.host_name.size() > kMaxHostName || !is_host_name(entry.host_name)) {
    return false;
  }
  if (!follow_growth()) {
    note_failure(Error::kOutOfMemory);
    return false;
  }
  touched_ = true;
  std::uint64_t head = find_offset(dir, "");
  if (head == 0) {
    head = append(dir, NamedEntry{});
    if (head == 0) return false;
  }
  const std::uint64_t offset = append(dir, entry);
  if (offset == 0) return false;
  Record* head_record = reinterpret_cast<Record*>(base_ + head);
  reinterpret_cast<Record*>(base_ + offset)->next_in_dir = head_record->next_in_dir;
  head_record->next_in_dir = offset;
  return true;
}

// Writes a record at the end and links it into its bucket; its offset, or 0 when the table
// can't grow.
std::uint64_t NameTable::append(const DirIdentity& dir, const NamedEntry& entry) {
  const std::size_t bytes = aligned(sizeof(Record) + entry.host_name.size());
  if (!grow_buckets() || !ensure_room(bytes)) return 0;
  Header* h = header();
  const std::uint64_t offset = h->used;
  Record* record = reinterpret_cast<Record*>(base_ + offset);
  std::memset(record, 0, bytes);
  record->dir_dev = dir.device;
  record->dir_ino = dir.inode;
  record->dev = entry.identity.device;
  record->ino = entry.identity.inode;
  record->type = entry.identity.type;
  record->birth = entry.identity.birth;
  record->host_len = static_cast<std::uint16_t>(entry.host_name.size());
  record->dos_len = static_cast<std::uint8_t>(entry.dos_name.size());
  std::memcpy(record->dos, entry.dos_name.data(), entry.dos_name.size());
  std::memcpy(record + 1, entry.host_name.data(), entry.host_name.size());
  h->used += bytes;
  link_into_bucket(offset);
  return offset;
}

bool NameTable::ensure_room(std::size_t bytes) {
  Header* h = header();
  if (h->used + bytes <= h->size) return true;
  std::uint64_t size = h->size * 2;
  while (size < h->used + bytes) size *= 2;
  // Allocated now, so that a host short of memory (or a file size limit) refuses here and not
  // on a write.
  if (const int e = ::posix_fallocate(fd_, 0, static_cast<off_t>(size)); e != 0) {
    note_failure(error_from_errno(e, FileStep::kMemoryFile));
    return false;
  }
  h->size = size;
  if (follow_growth()) return true;
  note_failure(Error::kOutOfMemory);
  return false;
}

void NameTable::note_failure(Error why) {
  if (header()->failure == 0) header()->failure = static_cast<std::uint32_t>(why);
}

// A number another process wrote is taken only when it is one of the reasons.
Error NameTable::failure() {
  if (!follow_growth()) return Error::kOutOfMemory;
  const std::uint32_t noted = header()->failure;
  if (noted == 0) return Error::kNone;
  for (Error why : {Error::kDiskFull, Error::kOutOfMemory, Error::kTooManyFiles}) {
    if (noted == static_cast<std::uint32_t>(why)) return why;
  }
  return Error::kOutOfMemory;
}

// Doubles the buckets before they hold more than three records for every four, so that chains
// stay short. The old array is left unused, marked as such.
bool NameTable::grow_buckets() {
  const std::uint32_t old_count = header()->bucket_count;
  if ((header()->records + 2) * 4 <= std::uint64_t{old_count} * 3) return true;
  const std::uint64_t new_count = std::uint64_t{old_count} * 2;
  if (!ensure_room(new_count * sizeof(std::uint64_t))) return false;
  Header* h = header();
  const std::uint64_t records_end = h->used;
  *reinterpret_cast<Retired*>(base_ + h->buckets) = {
      kRetiredMark, h->buckets + old_count * sizeof(std::uint64_t)};
  h->buckets = h->used;
  h->used += new_count * sizeof(std::uint64_t);
  h->bucket_count = static_cast<std::uint32_t>(new_count);
  std::memset(base_ + h->buckets, 0, new_count * sizeof(std::uint64_t));
  relink_records(records_end);
  return true;
}

// Goes over the records in the order they were written, so that the newest record of a name
// stays first in its chain, and lets go of the pages behind as it goes: a large table is never
// all in this process's memory at once (see release_pages).
void NameTable::relink_records(std::uint64_t end) {
  header()->records = 0;
  std::uint64_t offset = aligned(sizeof(Header));
  std::uint64_t released = 0;
  while (offset < end) {
    const auto* retired = reinterpret_cast<const Retired*>(base_ + offset);
    if (end - offset >= sizeof(Retired) && retired->mark == kRetiredMark) {
      if (retired->end <= offset || retired->end > end || retired->end % 8 != 0) return;
      offset = retired->end;
    } else {
      const Record* record = record_at(offset);
      if (record == nullptr) return;
      link_into_bucket(offset);
      offset += aligned(sizeof(Record) + record->host_len);
    }
    if (const std::uint64_t passed = offset & ~(kReleaseStep - 1); passed > released) {
      (void)::madvise(base_ + released, passed - released, MADV_DONTNEED);
      released = passed;
    }
  }
}

void NameTable::link_into_bucket(std::uint64_t offset) {
  Header* h = header();
  Record* record = reinterpret_cast<Record*>(base_ + offset);
  std::uint64_t& bucket = reinterpret_cast<std::uint64_t*>(
      base_ + h->buckets)[key_hash({record->dir_dev, record->dir_ino}, record->dos_name()) &
                          (h->bucket_count - 1)];
  record->next_in_bucket = bucket;
  bucket = offset;
  ++h->records;
}

void NameTable::release_pages() {
  // A shared mapping of a memory file: the pages go from this process only, never from the
  // file, so a failure costs memory, not records. The header's page, which every use reads
  // first, stays, so that it is not faulted in again at each command; the others are in this
  // process's memory only once a use since the last release went past it.
  if (!touched_) return;
  touched_ = false;
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  if (mapped_ > page) (void)::madvise(base_ + page, mapped_ - page, MADV_DONTNEED);
}

}  // namespace platform
