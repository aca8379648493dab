#include "common/error_place.h"

#include <cstdint>
#include <cstdio>

namespace common {

std::string error_place(std::string_view file_name, unsigned line) {
  std::size_t slash = file_name.find_last_of("/\\");
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);

  // FNV-1a, folded to 16 bits.
  std::uint32_t hash = 2166136261u;
  for (char c : file_name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  auto segment = static_cast<unsigned>((hash >> 16) ^ (hash & 0xFFFF));

  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", segment & 0xFFFF, line & 0xFFFF);
  return text;
}

}  // namespace common
