#!/usr/bin/env bash
# packaging/make-deb.sh [OUTDIR [OPTION...]]: the Debian package
# wren-rexx and its -dbgsym package, built by dpkg-buildpackage from
# debian/, written to OUTDIR (default: build). Prints the package's path.
# OPTIONs go to dpkg-buildpackage (-a i386, say, for another architecture).
#
# It builds in a copy of the source tree: dpkg-buildpackage writes its
# results beside the tree and its build directory into it, and the
# developer's own build directories do not belong in the package build.
set -euo pipefail
# The modes in the copy, and so in the package, come from the files, not
# the caller's umask.
umask 022
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:-build}"
out=$(cd "${1:-build}" && pwd)
[ $# -eq 0 ] || shift
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/wren-rexx"
tar -C "$top" --exclude='./build*' --exclude=./.git --exclude='./obj-*' -cf - . |
    tar -C "$stage/wren-rexx" -xf -
# As many compilers as CMake would run, unless the caller says.
case " ${DEB_BUILD_OPTIONS:-} " in
    *" parallel="*) ;;
    *) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ;;
esac
(cd "$stage/wren-rexx" && dpkg-buildpackage -us -uc -b "$@") >&2
debs=("$stage"/wren-rexx_"$version"_*.deb)
[ -f "${debs[0]}" ] || { echo "make-deb.sh: dpkg-buildpackage wrote no package" >&2; exit 1; }
mv "${debs[0]}" "$stage"/wren-rexx-dbgsym_"$version"_*.*deb "$out/"
echo "$out/${debs[0]##*/}"
