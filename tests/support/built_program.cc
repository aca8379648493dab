/*
 * Joins a program name to TREETOOLS_BIN; a relative value is resolved against the working
 * directory at the time of the call.
 */
#include "tests/support/built_program.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace test_support {

std::string built_program(std::string_view name) {
  const char* bin = std::getenv("TREETOOLS_BIN");
  if (bin == nullptr) throw std::runtime_error("TREETOOLS_BIN is not set");
  return std::filesystem::absolute(std::filesystem::path(bin) / name).string();
}

}  // namespace test_support
