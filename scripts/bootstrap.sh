#!/usr/bin/env bash
# Installs what the suite builds and tests with, when any of it is missing:
# Regina (interpreter and headers), the compiler, CMake, GoogleTest, and the
# tools the tests use. Does nothing on a machine that has them all.
#   bootstrap.sh fuzz      adds clang and its fuzzing runtime
#   bootstrap.sh lintian   adds Debian's package checker
#   bootstrap.sh oorexx [TARBALL]
#                          builds ooRexx 5.3.0 from its source tarball
#                          (default: ../shared/oorexx/ beside the checkout)
#                          into /opt/oorexx-5.3.0, unless it is there
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
oorexx_prefix=/opt/oorexx-5.3.0
packages=(regina-rexx libregina3-dev g++ make cmake libgtest-dev googletest
          ninja-build util-linux procps binutils strace mandoc dpkg-dev
          man-db groff-base bsdextrautils)
oorexx_tarball=
while [ $# -gt 0 ]; do
    case $1 in
        fuzz) packages+=(clang libclang-rt-dev) ;;
        lintian) packages+=(lintian) ;;
        oorexx)
            # ooRexx's own build needs the curses headers (its RxNcurses).
            packages+=(libncurses-dev)
            oorexx_tarball=$top/../shared/oorexx/oorexx-5.3.0-src.tar.xz
            if [ $# -gt 1 ] && [ -f "$2" ]; then oorexx_tarball=$2; shift; fi ;;
        *) echo "bootstrap.sh: unknown group '$1'" >&2; exit 2 ;;
    esac
    shift
done

sudo=()
[ "$(id -u)" = 0 ] || sudo=(sudo)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
fi

if [ -n "$oorexx_tarball" ] && [ ! -x "$oorexx_prefix/bin/rexx" ]; then
    [ -f "$oorexx_tarball" ] || { echo "bootstrap.sh: no ooRexx source at $oorexx_tarball" >&2; exit 2; }
    echo "building ooRexx 5.3.0 into $oorexx_prefix" >&2
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    tar -xJf "$oorexx_tarball" -C "$scratch"
    cmake -S "$scratch/oorexx" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$oorexx_prefix" >"$scratch/configure.log" 2>&1 ||
        { tail -n 30 "$scratch/configure.log" >&2; exit 1; }
    cmake --build "$scratch/build" -j"$(nproc)" >"$scratch/build.log" 2>&1 ||
        { tail -n 30 "$scratch/build.log" >&2; exit 1; }
    "${sudo[@]}" cmake --install "$scratch/build" >/dev/null
fi
exit 0
