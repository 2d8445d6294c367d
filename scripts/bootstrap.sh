#!/usr/bin/env bash
# Installs the Debian packages the suite builds and tests with, when any
# is missing: Regina (interpreter and headers), the compiler, CMake,
# GoogleTest, and the tools the tests use. Does nothing on a machine that
# has them all. "bootstrap.sh fuzz" adds clang and its fuzzing runtime.
set -euo pipefail
packages=(regina-rexx libregina3-dev g++ make cmake libgtest-dev googletest
          ninja-build util-linux procps binutils strace mandoc dpkg-dev)
for extra in "$@"; do
    case $extra in
        fuzz) packages+=(clang libclang-rt-dev) ;;
        *) echo "bootstrap.sh: unknown group '$extra'" >&2; exit 2 ;;
    esac
done
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}" >&2
sudo=()
[ "$(id -u)" = 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
