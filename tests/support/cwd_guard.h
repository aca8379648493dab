// Puts back the working directory on destruction, for tests that change it.
#pragma once

#include <string>

namespace test_support {

class CwdGuard {
 public:
  CwdGuard();
  ~CwdGuard();  // ends the run when the directory cannot be restored: later tests would rely on it
  CwdGuard(const CwdGuard&) = delete;
  // Makes `dir` the working directory until the guard goes; throws when it can't.
  void enter(const std::string& dir) const;
  CwdGuard& operator=(const CwdGuard&) = delete;

 private:
  std::string saved_;
};

}  // namespace test_support
