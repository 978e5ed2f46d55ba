#!/usr/bin/env bash
# Installs the Debian packages the game needs (only the missing ones), then configures and
# builds. Sourced by ./play and ./test; the build folder is reused, so a second run is quick.
set -euo pipefail

SF_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SF_BUILD="${SF_BUILD:-$SF_ROOT/build}"

sf_packages_game=(cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libbox2d-dev libpugixml-dev nlohmann-json3-dev
  libcli11-dev libfmt-dev libcurl4-openssl-dev fonts-dejavu-core)
sf_packages_test=(libgtest-dev googletest libgmock-dev libbenchmark-dev xvfb xdotool imagemagick sox x11-utils)

sf_cmake_flags=()

# ASan + UBSan into their own folder; the suppressions name only third-party leaks.
sf_use_sanitizers() {
  sf_cmake_flags+=(-DSF_SANITIZE=ON)
  SF_BUILD="${SF_BUILD_SANITIZE:-$SF_ROOT/build-sanitize}"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$SF_ROOT/scripts/lsan.supp:print_suppressions=0"
  SF_WINDOW_TESTS='^([A-Za-z]+/)?(Window|WindowRenderer)\.'
}

sf_use_clang() {
  sf_cmake_flags+=(-DCMAKE_CXX_COMPILER=clang++-14)
  case "$SF_BUILD" in
    */build-sanitize) SF_BUILD="$SF_BUILD-clang" ;;
    *) SF_BUILD="${SF_BUILD_CLANG:-$SF_ROOT/build-clang}" ;;
  esac
}

sf_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "setup: installing ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

sf_build() {  # $1 = ON to build tests and benchmarks
  local tests="$1"
  if [ ! -f "$SF_BUILD/build.ninja" ] || [ "$(cat "$SF_BUILD/.sf-tests" 2>/dev/null)" != "$tests" ]; then
    cmake -S "$SF_ROOT" -B "$SF_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSF_TESTS="$tests" \
      ${sf_cmake_flags[@]+"${sf_cmake_flags[@]}"} >/dev/null
    echo "$tests" > "$SF_BUILD/.sf-tests"
  fi
  cmake --build "$SF_BUILD" --parallel "${SF_JOBS:-$(nproc)}"
}
