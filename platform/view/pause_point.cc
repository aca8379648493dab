// Built only into the race tests' interpreter (tests/race/CMakeLists.txt).
#include "platform/view/pause_point.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {

void pause_point(std::string_view name, std::string_view subject) {
  static bool paused = false;
  const char* at = std::getenv("TREETOOLS_PAUSE_AT");
  const char* dir = std::getenv("TREETOOLS_PAUSE_DIR");
  if (paused || at == nullptr || dir == nullptr) return;
  const std::string_view wanted = at;
  if (wanted != name && wanted != std::string(name) + ":" + std::string(subject)) return;
  const std::string folder = dir;
  // Only while the test waits for the pause: a later interpreter of the run passes the point.
  const int reached = ::open((folder + "/reached").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (reached < 0) return;
  paused = true;
  const std::string line = std::string(wanted) + "\n";
  (void)!::write(reached, line.data(), line.size());
  ::close(reached);
  const int resume = ::open((folder + "/resume").c_str(), O_RDONLY | O_CLOEXEC);
  if (resume < 0) return;
  char go = 0;
  (void)!::read(resume, &go, 1);
  ::close(resume);
}

}  // namespace platform
