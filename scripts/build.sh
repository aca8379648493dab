#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR): everything, or only the targets named. The
# tests are built too unless CMAKE_ARGS has -DBUILD_TESTING=OFF; the set-up installs what that
# build needs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
cmake_args=${CMAKE_ARGS:-}
if [[ " $cmake_args " == *" -DBUILD_TESTING=OFF "* ]]; then
  "$top/scripts/setup.sh" build
else
  "$top/scripts/setup.sh" test
fi
# A new build directory uses Ninja where it is installed (the test set-up installs it): it keeps
# both cores busier than make does.
generator=()
[ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo $cmake_args >/dev/null
cmake --build "$build" -j"$(nproc)" ${1:+--target "$@"}
