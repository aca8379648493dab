#!/usr/bin/env bash
# Installs the build into a scratch prefix: exactly the listed files, the programs stripped
# (.comment too), command.com static, manual pages that render without a warning, and a profile
# script whose COMSPEC lets an installed utility find the installed interpreter.
# Usage: install_test.sh BUILD_DIR FILE_LIST
set -euo pipefail
build=$1 file_list=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A prefix that is no single shell word as it stands.
prefix="$scratch/the user's prefix"

notice=$(cmake --install "$build" --prefix "$prefix" 2>&1 >/dev/null)
diff <(sort "$file_list") <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) ||
  fail "the installed files differ from $file_list"

for program in kestovan mireldon command.com; do
  ! readelf -S "$prefix/bin/$program" | grep -qE '\.symtab|\.comment' || fail "$program is not stripped"
done
! readelf -l "$prefix/bin/command.com" | grep -q INTERP || fail "command.com is not static"

for page in "$prefix"/share/man/man1/*.1; do
  warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

profile=$prefix/etc/profile.d/treetools.sh
comspec=$(env -i sh -c ". \"\$1\"; echo \"\$COMSPEC\"" - "$profile")
[ "$comspec" = "$prefix/bin/command.com" ] || fail "the profile sets COMSPEC to '$comspec'"
comspec=$(env -i COMSPEC=/elsewhere sh -c ". \"\$1\"; echo \"\$COMSPEC\"" - "$profile")
[ "$comspec" = /elsewhere ] || fail "the profile replaced a COMSPEC already set"

# The install ends with the line that sets COMSPEC.
line=$(echo "$notice" | tail -n 1)
comspec=$(env -i sh -c "$line"'; echo "$COMSPEC"')
[ "$comspec" = "$prefix/bin/command.com" ] || fail "the install ended with '$line'"

tree=$scratch/tree
mkdir -p "$tree/EMPTY" "$tree/FULL"
echo kept >"$tree/FULL/file.txt"
output=$(cd "$tree" && env -i PATH=/usr/bin:/bin sh -c '. "$1"; "$2"' - "$profile" "$prefix/bin/kestovan")
[ ! -e "$tree/EMPTY" ] && [ -e "$tree/FULL/file.txt" ] || fail "the installed kestovan: $output"
echo "$output" | grep -q '^ 1  empty directories found' || fail "the installed kestovan: $output"
