// Puts back the working directory on destruction, for tests that change it.
#pragma once

#include <string>

namespace test_support {

class CwdGuard {
 public:
  CwdGuard();
  ~CwdGuard();  // ends the run when the directory cannot be restored: later tests would rely on it
  CwdGuard(const CwdGuard&) = delete;
  CwdGuard& operator=(const CwdGuard&) = delete;

 private:
  std::string saved_;
};

}  // namespace test_support
