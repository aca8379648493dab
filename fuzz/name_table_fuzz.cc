// The run's name table read from a file that another process could have written anything into:
// a table holding a few records is overwritten in part with the input's bytes, then taken up
// again as an interpreter takes it up. Every look-up stays inside the file, gives only names fit
// for a directory, and a name recorded afterwards is found under that name.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/view/name_table.h"

namespace {

// Where the input may land: the header (48 bytes), the 1,024 buckets and the records behind
// them, which begin at byte 8,240 and end at byte 9,016.
constexpr unsigned kReach = 9 * 1024;
constexpr platform::DirIdentity kDir{1, 2};
constexpr platform::DirIdentity kOtherDir{1, 3};

platform::NamedEntry entry(int i) {
  return {"NAME" + std::to_string(i),
          "host name " + std::to_string(i),
          {1, static_cast<std::uint64_t>(100 + i), 0100000}};
}

// What the table gives out is a DOS name and a name in one directory, however damaged the file.
void check(const platform::NamedEntry& named) {
  const std::string& host = named.host_name;
  if (named.dos_name.empty() || named.dos_name.size() > 12 || host.empty() || host == "." ||
      host == ".." || host.find_first_of(std::string("/\0", 2)) != std::string::npos) {
    std::abort();
  }
}

void use(platform::NameTable& table) {
  platform::NamedEntry found;
  for (const platform::NamedEntry& named : table.names_in(kDir)) check(named);
  for (int i = 0; i < 8; ++i) {
    if (table.find(kDir, entry(i).dos_name, &found)) check(found);
  }
  const platform::NamedEntry added = entry(99);
  if (table.record(kOtherDir, added) &&
      (!table.find(kOtherDir, added.dos_name, &found) || found.host_name != added.host_name ||
       found.identity.inode != added.identity.inode)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::unique_ptr<platform::NameTable> written = platform::NameTable::create();
  if (!written) std::abort();
  for (int i = 0; i < 8; ++i) written->record(kDir, entry(i));
  // The first two bytes say where the rest goes: anywhere in the header, the buckets or the
  // records.
  const off_t at = (data[0] | data[1] << 8) % kReach;
  if (::pwrite(written->fd(), data + 2, size - 2, at) != static_cast<ssize_t>(size - 2)) {
    std::abort();
  }
  const int fd = ::dup(written->fd());
  std::unique_ptr<platform::NameTable> taken = platform::NameTable::attach(fd);
  if (!taken) {
    ::close(fd);
    return 0;
  }
  use(*taken);
  return 0;
}
