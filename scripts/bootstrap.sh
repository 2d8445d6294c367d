#!/usr/bin/env bash
# Installs what the suite builds with, when any of it is missing: Regina
# (interpreter and headers), the compiler and CMake. Does nothing on a
# machine that has them all. Groups add what a further job needs:
#   bootstrap.sh tests     GoogleTest and the tools the tests use (the
#                          package's own tests among them)
#   bootstrap.sh package   Debian's tools that packaging/make-deb.sh uses
#   bootstrap.sh fuzz      clang and its fuzzing runtime
#   bootstrap.sh lintian   Debian's package checker
#   bootstrap.sh oorexx [TARBALL]
#                          builds ooRexx 5.3.0 from its source tarball
#                          (default: ../shared/oorexx/ beside the checkout)
#                          into /opt/oorexx-5.3.0, unless it is there
# Only what is named is installed (no recommended packages), so that a
# fresh machine is ready in seconds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
oorexx_prefix=/opt/oorexx-5.3.0
packages=(regina-rexx libregina3-dev g++ make cmake)
oorexx_tarball=
while [ $# -gt 0 ]; do
    case $1 in
        tests) packages+=(libgtest-dev googletest util-linux procps binutils strace mandoc
                          dpkg-dev man-db groff-base bsdextrautils debhelper
                          build-essential lintian) ;;
        package) packages+=(dpkg-dev debhelper build-essential) ;;
        fuzz) packages+=(clang libclang-rt-dev ninja-build) ;;
        lintian) packages+=(lintian) ;;
        oorexx)
            # Its build needs the curses headers (for its ncurses
            # library) beside the compiler.
            packages+=(ninja-build xz-utils libncurses-dev)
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
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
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
