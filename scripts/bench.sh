#!/usr/bin/env bash
# Builds the benchmarks (optimised, in build-bench/ or $BUILD_DIR) and prints the table of what
# one subdirectory costs (options: see `treetools_table --help`). With --micro first, runs the
# micro-benchmarks instead, passing the other arguments on.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-bench}
TREETOOLS_BENCH=1 "$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTREETOOLS_BENCH=ON >/dev/null
if [ "${1:-}" = --micro ]; then
  shift
  cmake --build "$build" -j"$(nproc)" --target treetools_bench >/dev/null
  exec "$build/bench/treetools_bench" "$@"
fi
cmake --build "$build" -j"$(nproc)" --target treetools_table >/dev/null
exec "$build/bench/treetools_table" "$@"
