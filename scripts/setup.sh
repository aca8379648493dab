#!/usr/bin/env bash
# Installs the Debian packages that one use of the project needs, when they are missing:
#   setup.sh build   the three programs (scripts/demo.sh, scripts/build.sh with the tests off),
#                    command.com on the lean runtime (musl, and libc++'s headers) among them
#   setup.sh test    the tests as well (scripts/test.sh, scripts/build.sh)
#   setup.sh bench   the benchmarks (scripts/bench.sh)
set -euo pipefail

need=${1:-build}
packages=(cmake make g++ musl-dev libc++-16-dev)
case $need in
  build) ;;
  test)
    packages+=(ninja-build pkg-config libgtest-dev libgmock-dev libvterm-dev clang-format-16
      dpkg-dev file man-db groff-base lintian)
    # The second build of the tests: the sanitizers and libFuzzer, with a clang whose libstdc++
    # support has std::source_location.
    packages+=(clang-16 libclang-rt-16-dev)
    ;;
  bench) packages+=(pkg-config libvterm-dev libbenchmark-dev) ;;
  *)
    echo "Usage: setup.sh [build | test | bench]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Without root or sudo nothing can be installed from here: say what to install by hand.
by_hand() {
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Neither root nor a working sudo is available: have someone install them as root with" >&2
  echo "  apt-get update && apt-get install ${missing[*]}" >&2
  if [ "$need" != build ]; then
    echo "The three programs alone need only cmake, make and g++ (command.com on glibc then):" >&2
    echo "  cmake -S . -B build -DBUILD_TESTING=OFF && cmake --build build" >&2
  fi
  exit 1
}

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || by_hand
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq || by_hand
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" || by_hand
