#!/usr/bin/env bash
# Builds the Debian package into a scratch folder: the install rules' files under /usr and
# /etc (manual pages and changelog compressed) and the lintian overrides, its fields and
# dependencies, no lintian error nor hardening tag, and kestovan runs from the extracted package.
# Usage: package_test.sh BUILD_DIR FILE_LIST VERSION
set -euo pipefail
build=$1 file_list=$2 version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" >/dev/null
deb=$scratch/out/treetools_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb"

# The install rules' files, and the lintian overrides, which only the package holds.
overrides=./usr/share/lintian/overrides/treetools
expected=$( (sed -E -e 's#^(share/man/.*\.1|.*/changelog)$#\1.gz#' -e 's#^etc/#./etc/#' \
  -e 's#^([^.])#./usr/\1#' "$file_list" && echo "$overrides") | sort)
diff <(echo "$expected") <(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort) ||
  fail "the package's files differ from the install rules'"

for field in Maintainer Description Section; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field"
done
dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>=' || fail "dependencies not computed"
dpkg-deb -f "$deb" Version | grep -qx "$version" || fail "not version $version"

# No error, and with every tag shown no sign of a program built or installed without Debian's
# hardening or with sections a package leaves out.
tags=$(lintian --fail-on error -I --pedantic "$deb" 2>/dev/null) || fail "lintian reports errors: $tags"
unhardened=$(echo "$tags" | grep -E 'hardening-|binary-has-unneeded-section' || true)
[ -z "$unhardened" ] || fail "lintian: $unhardened"

dpkg-deb -x "$deb" "$scratch/root"
grep -qx 'treetools: statically-linked-binary \[usr/bin/command.com\]' \
  "$scratch/root/usr/share/lintian/overrides/treetools" || fail "no lintian override for command.com"
got=$("$scratch/root/usr/bin/kestovan" --version)
[ "$(echo "$got" | head -n 1)" = "kestovan (treetools) $version" ] &&
  echo "$got" | grep -q '^Copyright (C) [0-9]* The treetools developers$' &&
  echo "$got" | grep -q '^License MIT: ' || fail "kestovan --version printed '$got'"
