/*
 * Saves the working directory by path at construction and goes back to it at destruction, however
 * often enter() moved in between.
 */
#include "tests/support/cwd_guard.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

namespace test_support {

CwdGuard::CwdGuard() {
  char path[PATH_MAX];
  if (getcwd(path, sizeof path) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "getcwd");
  }
  saved_ = path;
}

void CwdGuard::enter(const std::string& dir) const {
  if (chdir(dir.c_str()) != 0) throw std::system_error(errno, std::generic_category(), "chdir");
}

CwdGuard::~CwdGuard() {
  // Destructors are noexcept by default, so throwing here is no option.
  if (chdir(saved_.c_str()) != 0) std::abort();
}

}  // namespace test_support
