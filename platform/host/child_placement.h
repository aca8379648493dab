// Where an interpreter runs: on the CPU its utility is on as the command begins. The utility
// only waits while the interpreter runs, so the two take turns on one CPU, and neither waits
// for another CPU to wake up. Built with TREETOOLS_CHILD_PLACEMENT off, it does nothing.
#pragma once

#include <sched.h>

namespace platform {

class ChildPlacement {
 public:
  // Narrows this thread's CPU mask to the CPU it is on now, so that the child vfork makes next
  // is born there and keeps that mask. A host that refuses (a CPU set that forbids it) leaves
  // the mask as it was.
  void narrow();
  // The mask this thread had before its first narrow(), again; nothing when narrow() changed
  // nothing. Between commands the scheduler may move the utility as it likes.
  void restore();

 private:
  // Unused when the build turns placement off.
  [[maybe_unused]] cpu_set_t full_{};
  [[maybe_unused]] bool have_full_ = false;
  [[maybe_unused]] bool narrowed_ = false;
};

}  // namespace platform
