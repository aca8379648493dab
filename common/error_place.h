// The place of a failing step as the fatal error report shows it, "XXXX:XXXX": a 16-bit hash
// of the source file's own name (without its folders, so the place does not depend on where
// the tree was built) and the step's line number, both in four upper-case hex digits. The same
// step of the same build always gives the same place.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace common {

std::string error_place(std::string_view file_name, unsigned line);
inline std::string error_place(const std::source_location& loc) {
  return error_place(loc.file_name(), static_cast<unsigned>(loc.line()));
}

}  // namespace common
