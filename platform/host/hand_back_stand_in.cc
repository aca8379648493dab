// An interpreter stand-in for the hand-back tests: hands back the directory text that
// STAND_IN_DOS and STAND_IN_HOST give, with the directory STAND_IN_DIR names opened, or none
// when it is unset, whatever directory the stand-in itself is in.
#include <fcntl.h>

#include <cstdlib>

#include "platform/host/handover.h"

int main() {
  const char* dos = std::getenv("STAND_IN_DOS");
  const char* host = std::getenv("STAND_IN_HOST");
  const char* dir = std::getenv("STAND_IN_DIR");
  if (dos == nullptr || host == nullptr) return 2;
  const int fd = dir == nullptr ? -1 : ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  platform::hand_back({dos, host}, fd, {});
  return 0;
}
