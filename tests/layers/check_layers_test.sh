#!/usr/bin/env bash
# The layer check on a small tree of its own: each case plants one include in a file of the
# "low" room, which may use only itself, or of the "high" room, which may use "low" too, and
# the check must pass it or name it.
set -euo pipefail
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=0
# case NAME FILE "INCLUDE LINE" EXPECTED: EXPECTED is "ok" or the words the check must print.
case_of() {
  local name=$1 file=$2 line=$3 expected=$4
  rm -rf "$scratch/tree" && mkdir -p "$scratch/tree/low" "$scratch/tree/high" "$scratch/tree/tests"
  : >"$scratch/tree/low/base.h"
  : >"$scratch/tree/high/top.h"
  mkdir -p "$(dirname "$scratch/tree/$file")"
  printf '%s\n' "$line" >"$scratch/tree/$file"
  cat >"$scratch/rules" <<RULES
folder low/ low/
folder high/ high/ low/
file high/main.cc high/ low/ host/
free tests/
check low/base.h
check high/top.h
check $file
top low high host tests
RULES
  local out status=0
  out=$("$check" "$scratch/rules" "$scratch/tree" 2>&1) || status=$?
  if [ "$expected" = ok ]; then
    [ $status = 0 ] && return
  elif [ $status != 0 ] && [[ $out == *"$file: "*"$expected"* ]]; then
    return
  fi
  echo "case $name: status $status, printed: $out" >&2
  failed=1
}

case_of upward_allowed high/a.cc '#include "low/base.h"' ok
case_of own_room low/a.cc '#include "low/base.h"' ok
case_of system_header low/a.cc '#include <unistd.h>' ok
case_of main_wires_host high/main.cc '#include "host/env.h"' ok
case_of tests_use_every_room tests/a.cc '#include "host/env.h"' ok
case_of wrong_way low/a.cc '#include "high/top.h"' "which its layer may not use"
case_of angle_brackets low/a.cc '#include <high/top.h>' "which its layer may not use"
case_of indented low/a.cc '  #  include "high/top.h"' "which its layer may not use"
case_of only_main_wires_host high/b.cc '#include "host/env.h"' "which its layer may not use"
case_of climbs_out low/a.cc '#include "low/../high/top.h"' "not plain"
case_of climbs_out_in_tests tests/a.cc '#include "tests/../high/top.h"' "not plain"
case_of dot_part low/a.cc '#include "low/./base.h"' "not plain"
case_of empty_part low/a.cc '#include "low//base.h"' "not plain"
case_of absolute low/a.cc '#include "/low/base.h"' "not plain"
case_of no_room other/a.cc '#include "low/base.h"' "in no folder"
exit $failed
