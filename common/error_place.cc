/*
 * Builds the place text from a hash of the bare file name and the low 16 bits of the line.
 */
#include "common/error_place.h"

#include <cstdint>
#include <cstdio>

#include "platform/dos/stable_hash.h"

namespace common {

std::string error_place(std::string_view file_name, unsigned line) {
  std::size_t slash = file_name.find_last_of("/\\");
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);

  // Folded to 16 bits.
  const std::uint32_t hash = platform::stable_hash(file_name);
  // A hash of 0x12345678 gives 0x1234 ^ 0x5678 = 0x444C.
  auto segment = static_cast<unsigned>((hash >> 16) ^ (hash & 0xFFFF));

  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", segment & 0xFFFF, line & 0xFFFF);
  return text;
}

}  // namespace common
