#include "platform/host/child_placement.h"

// On unless the build says otherwise (a build of these sources outside their library).
#ifndef TREETOOLS_CHILD_PLACEMENT
#define TREETOOLS_CHILD_PLACEMENT 1
#endif

namespace platform {

#if TREETOOLS_CHILD_PLACEMENT

void ChildPlacement::narrow() {
  // The mask is taken once: the utility does not change it during its run.
  if (!have_full_) have_full_ = ::sched_getaffinity(0, sizeof full_, &full_) == 0;
  const int cpu = ::sched_getcpu();
  if (!have_full_ || cpu < 0 || cpu >= CPU_SETSIZE) return;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  narrowed_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
}

void ChildPlacement::restore() {
  if (narrowed_) (void)::sched_setaffinity(0, sizeof full_, &full_);
  narrowed_ = false;
}

#else

void ChildPlacement::narrow() {}
void ChildPlacement::restore() {}

#endif

}  // namespace platform
