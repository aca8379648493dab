#!/usr/bin/env bash
# Builds the benchmarks (optimised, in build-bench/ or $BUILD_DIR) and runs them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-bench}
TREETOOLS_BENCH=1 "$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTREETOOLS_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target treetools_bench
"$build/bench/treetools_bench" "$@"
