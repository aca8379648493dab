#!/usr/bin/env bash
# Holds every #include of the project's own headers to the layer rule: a file may use only the
# rooms its target links (see cmake/layers.cmake, which writes the rules and runs this check as
# a build step). A wrong-way include is named and fails the check, and so the build.
#
# Usage: check_layers.sh RULES SOURCE_DIR. RULES holds lines of
#   folder DIR/ ROOM...   the rooms of the files in DIR (a library's folder)
#   file PATH ROOM...     the rooms of one file, before its folder's (a program's or test's own)
#   free DIR/             files that may use every room (tests, fuzz targets, benchmarks), before
#                         any other rule
#   check PATH            a file to check
#   top NAME...           the first parts of the project's own include paths
# where a ROOM is a folder ending in "/" or one header. Every include is read whether it is
# written with quotes or angle brackets, and whether "#" or "include" is indented; a path that
# is not plain ("..", ".", an empty part or a leading "/") is refused, since it could name one
# room while it leads into another.
set -euo pipefail
rules=$1
cd "$2"

declare -A folder_rooms file_rooms
free=()
checked=()
top=()
while read -r kind path rest; do
  case $kind in
    folder) folder_rooms[$path]=$rest ;;
    file) file_rooms[$path]=$rest ;;
    free) free+=("$path") ;;
    check) checked+=("$path") ;;
    top) top=($path $rest) ;;
  esac
done <"$rules"

# The rooms of `file`; "*" for every room, "" when no rule names it.
rooms_of() {
  local file=$1 dir
  for dir in "${free[@]}"; do
    [[ $file == "$dir"* ]] && echo "*" && return
  done
  if [[ -v file_rooms[$file] ]]; then
    echo "${file_rooms[$file]}"
    return
  fi
  dir=${file%/*}/
  [[ -v folder_rooms[$dir] ]] && echo "${folder_rooms[$dir]}"
  return 0
}

# True for a path of the project's own: its first part is one of the top folders.
is_own() {
  local first=${1%%/*} name
  for name in "${top[@]}"; do
    [[ $first == "$name" ]] && return 0
  done
  return 1
}

# True for a path without "." or ".." parts, empty parts or a leading "/".
is_plain() {
  local part
  [[ $1 == /* || -z $1 ]] && return 1
  IFS=/ read -ra parts <<<"$1"
  for part in "${parts[@]}"; do
    [[ -z $part || $part == . || $part == .. ]] && return 1
  done
  [[ $1 != */ ]]
}

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]*)[>"]'
wrong=0
for file in "${checked[@]}"; do
  rooms=$(rooms_of "$file")
  if [ -z "$rooms" ]; then
    echo "$file: in no folder of the layer rule (see cmake/layers.cmake)" >&2
    wrong=1
    continue
  fi
  while IFS= read -r line; do
    [[ $line =~ $include_pattern ]] || continue
    quote=${BASH_REMATCH[1]}
    included=${BASH_REMATCH[2]}
    # A system header; every quoted include is one of the project's own.
    [[ $quote == "<" ]] && ! is_own "$included" && continue
    if ! is_plain "$included"; then
      echo "$file: includes $included, a path that is not plain" >&2
      wrong=1
      continue
    fi
    [ "$rooms" = "*" ] && continue
    ok=0
    for room in $rooms; do
      if [[ $room == */ ]]; then
        [[ $included == "$room"* ]] && ok=1 && break
      else
        [[ $included == "$room" ]] && ok=1 && break
      fi
    done
    if [ $ok = 0 ]; then
      echo "$file: includes $included, which its layer may not use" >&2
      wrong=1
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done
exit $wrong
