// The DOS name view over arbitrary host names: every alias is a valid 8.3 name that the name
// rules fold, match and split as dos_name.h says, and the names of a directory holding any host
// names are such names, one for each entry and none twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/dos/dir_names.h"
#include "platform/dos/dos_name.h"

namespace {

void check_dos_name(const std::string& name) {
  if (!platform::is_valid_dos_name(name) || platform::to_upper(name) != name) std::abort();
  if (!platform::matches_pattern(name, name) || !platform::matches_pattern(name, "*.*")) {
    std::abort();
  }
  std::string_view base;
  std::string_view ext;
  platform::split_dos_name(name, &base, &ext);
  const std::string joined =
      ext.empty() ? std::string(base) : std::string(base) + "." + std::string(ext);
  if (joined != name || base.size() > 8 || ext.size() > 3) std::abort();
  if (platform::matches_pattern(name, "*.") != ext.empty()) std::abort();
}

// The input's parts between "/" as the host names of one directory.
void check_directory(std::string_view text) {
  std::vector<std::string> host_names;
  std::unordered_set<std::string> seen;
  while (!text.empty()) {
    const std::size_t sep = text.find('/');
    std::string name(text.substr(0, sep));
    text = sep == std::string_view::npos ? std::string_view() : text.substr(sep + 1);
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos ||
        !seen.insert(name).second) {
      continue;
    }
    host_names.push_back(std::move(name));
  }
  const std::vector<std::string> dos_names = platform::assign_dos_names(host_names);
  if (dos_names.size() != host_names.size()) std::abort();
  std::unordered_set<std::string> given;
  for (const std::string& name : dos_names) {
    check_dos_name(name);
    if (!given.insert(name).second) std::abort();
  }
  if (host_names.size() == 1 && dos_names[0] != platform::dos_name_unlisted(host_names[0], {})) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view host_name(reinterpret_cast<const char*>(data), size);
  if (host_name.empty()) return 0;
  const int tail = 1 + data[0] % 9;
  const std::string alias = platform::dos_alias(host_name, tail);
  check_dos_name(alias);
  if (alias != platform::dos_alias(host_name, tail)) std::abort();
  if (alias.find('~') == std::string::npos) std::abort();
  if (platform::is_valid_dos_name(host_name)) check_dos_name(platform::to_upper(host_name));
  if (platform::to_upper(platform::to_lower(host_name)) != platform::to_upper(host_name)) {
    std::abort();
  }
  check_directory(host_name);
  return 0;
}
