// The walk's line classifier over arbitrary lines: an entry it takes always carries a name the
// steps may use. And every entry line the interpreter's layout writes for "dir *." is taken, with
// its kind and its name, whatever the name, size and time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "common/walk.h"
#include "interpreter/commands/listing_layout.h"
#include "platform/dos/dos_name.h"

namespace {

using Kind = common::ListingLine::Kind;

// An upper-case 8.3 name without an extension, then one blank.
bool is_usable_name(std::string_view name) {
  if (!name.ends_with(' ')) return false;
  name.remove_suffix(1);
  return name.find_first_of(" .") == std::string_view::npos && platform::is_valid_dos_name(name) &&
         platform::to_upper(name) == name;
}

void check_any_line(std::string_view line) {
  const common::ListingLine got = common::classify_listing_line(line);
  switch (got.kind) {
    case Kind::kEnd:
      if (!line.starts_with(' ') || !got.name.empty()) std::abort();
      break;
    case Kind::kDirectory:
    case Kind::kNotDirectory:
      if (!is_usable_name(got.name) || !line.starts_with(got.name)) std::abort();
      break;
    case Kind::kForeign:
      if (line.starts_with(' ') || !got.name.empty()) std::abort();
      break;
  }
}

// The entry line the interpreter writes for a name made of the input's first bytes.
void check_written_line(const std::uint8_t* data, std::size_t size) {
  if (size < 16) return;
  const std::string name =
      platform::to_upper(std::string_view(reinterpret_cast<const char*>(data), 1 + data[8] % 8));
  if (!platform::is_valid_dos_name(name) || name.find('.') != std::string::npos) return;
  platform::DosEntry entry;
  entry.dos_name = name;
  entry.kind = data[9] % 2 == 0 ? platform::EntryKind::kDirectory : platform::EntryKind::kFile;
  entry.size = 0;
  for (std::size_t i = 10; i < 16; ++i) entry.size = entry.size << 8 | data[i];
  entry.size <<= data[9] % 24;  // up to sizes wider than the size column
  std::tm when{};
  when.tm_year = data[10] % 128 + 80;
  when.tm_mon = data[11] % 12;
  when.tm_mday = data[12] % 31 + 1;
  when.tm_hour = data[13] % 24;
  when.tm_min = data[14] % 60;
  const common::ListingLine got =
      common::classify_listing_line(interpreter::entry_line(entry, when));
  const Kind want = entry.is_directory() ? Kind::kDirectory : Kind::kNotDirectory;
  if (got.kind != want || got.name != name + " ") std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_any_line(std::string_view(reinterpret_cast<const char*>(data), size));
  check_written_line(data, size);
  return 0;
}
