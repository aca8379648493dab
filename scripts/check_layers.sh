#!/usr/bin/env bash
# Holds every #include of the project's own headers to the layer rule: each folder may use only
# the folders below it. A wrong-way include is named and fails the check.
set -euo pipefail
cd "$(dirname "$0")/.."

# What a file in each folder may include, as path prefixes; the first folder that matches the
# file's path decides. A program's main.cc also wires in the host side.
allowed_for() {
  local file=$1
  local plain="platform/dos/ platform/version.h"
  local rooms
  case $file in
    platform/dos/*) rooms="$plain" ;;
    platform/view/*) rooms="$plain platform/view/" ;;
    platform/host/*) rooms="$plain platform/view/ platform/host/" ;;
    platform/console/*) rooms="$plain platform/console/ platform/host/run_signals.h" ;;
    interpreter/*) rooms="platform/ interpreter/" ;;
    common/*) rooms="$plain common/" ;;
    sweeper/main.cc | spreader/main.cc)
      rooms="$plain common/ ${file%%/*}/ platform/host/ platform/console/" ;;
    sweeper/* | spreader/*) rooms="$plain common/ ${file%%/*}/" ;;
    tests/* | fuzz/* | bench/*) rooms="" ;;
    *) rooms="-" ;;
  esac
  # Tests beside the code also use the shared test support.
  [[ $file == *_test.cc && -n $rooms ]] && rooms="$rooms tests/support/"
  echo "$rooms"
}

wrong=0
while read -r file; do
  rooms=$(allowed_for "$file")
  [ -z "$rooms" ] && continue # tests, fuzz targets and benchmarks may use every layer
  if [ "$rooms" = "-" ]; then
    echo "$file: in no folder of the layer rule (scripts/check_layers.sh)" >&2
    wrong=1
    continue
  fi
  while read -r included; do
    ok=0
    for room in $rooms; do
      [[ $included == "$room"* ]] && ok=1 && break
    done
    if [ $ok = 0 ]; then
      echo "$file: includes $included, which its layer may not use" >&2
      wrong=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files '*.cc' '*.h')
exit $wrong
