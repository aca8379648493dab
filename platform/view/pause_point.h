// Pause points: places in the DOS view between a check and the step that relies on it, where
// the interpreter built for the race tests (tests/race/) stops until the test has changed the
// tree. Every other build, the programs among them, has none: the call is empty.
#pragma once

#include <string_view>

namespace platform {

#ifdef TREETOOLS_PAUSE_POINTS
// Stops at the first point named as TREETOOLS_PAUSE_AT says ("name", or "name:subject" for the
// point only where it concerns `subject`), telling the test through the FIFO "reached" in the
// folder TREETOOLS_PAUSE_DIR, and goes on once the test writes to "resume". A point reached
// while no test reads "reached" (it took its pause already) is passed.
void pause_point(std::string_view name, std::string_view subject = {});
#else
inline void pause_point(std::string_view, std::string_view = {}) {}
#endif

}  // namespace platform
