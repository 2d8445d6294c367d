#!/usr/bin/env bash
# packaging/make-deb.sh [OUTDIR]: the Debian package wren-rexx, built from
# this source tree as Debian builds packages, written to OUTDIR (default:
# build). Prints the package's path.
#
# It configures and builds a build directory of its own, as
# dh_auto_configure does: Debian's flags from dpkg-buildflags (hardening:
# stack protector, _FORTIFY_SOURCE, full RELRO, PIE) for a package
# maintainer to see and change in one place, no tests, and never the
# developer's build directory, whose flags are the developer's. Two runs
# give the same bytes: every date is the changelog's, and no path of the
# machine's gets into the files.
set -euo pipefail
# The modes in the package come from the files, not the caller's umask.
umask 022
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
mkdir -p "${1:-build}"
out=$(cd "${1:-build}" && pwd)
package=wren-rexx
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
# dpkg-deb, gzip and the compiler (__DATE__) take their dates from here.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$here/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
obj=$stage/obj
root=$stage/root
# The flags are dpkg-buildflags' alone (build type None), with every
# hardening feature unless DEB_BUILD_MAINT_OPTIONS asks otherwise, as
# dh_auto_configure passes them. dpkg-buildflags maps the directory it runs
# in (the source tree) to "." in what the compiler writes; the build
# directory is mapped as well, so that its name does not reach the debug
# data and through it the build ids. CMake reads no CPPFLAGS: they go with
# the compiler's flags, as debhelper passes them.
flags() {
    (cd "$top" && DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all} dpkg-buildflags --get "$1")
}
CXXFLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS) -ffile-prefix-map=$obj=." LDFLAGS=$(flags LDFLAGS) \
    cmake -S "$top" -B "$obj" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF >&2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$obj/CMakeCache.txt")
changelogVersion=$(dpkg-parsechangelog -l "$here/changelog" -S Version)
if [ "$changelogVersion" != "$version" ]; then
    echo "make-deb.sh: packaging/changelog is at $changelogVersion, the project at $version" >&2
    exit 1
fi
cmake --build "$obj" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >&2
DESTDIR=$root cmake --install "$obj" --strip >/dev/null
# Installed as Debian lays packages out: manual pages compressed, the
# changelog and copyright beside the documentation, the overrides of the
# checker's rules for plug-ins.
find "$root/usr/share/man" -type f -exec gzip -9n {} +
doc=$root/usr/share/doc/$package
gzip -9nc "$here/changelog" >"$doc/changelog.gz"
{
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: wren"
    echo
    echo "Files: *"
    echo "Copyright: 2026 The wren authors"
    echo "License: Expat"
    sed -e 's/^$/./' -e 's/^/ /' "$here/../LICENSE" | tail -n +5
} >"$doc/copyright"
rm -f "$doc/LICENSE"
# How to run a macro with the package: what a user needs on Debian first.
sed "s|@MULTIARCH@|$multiarch|" "$here/README.Debian" >"$doc/README.Debian"
chmod 644 "$doc/README.Debian"
install -D -m 644 "$here/lintian-overrides" "$root/usr/share/lintian/overrides/$package"

# The C library as the binaries need it, and one of the two interpreters,
# which the libraries and pilot16 find in the process; libregina3 is only
# the library, so the program that runs macros (regina) is recommended.
mkdir -p "$stage/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" >"$stage/debian/control"
shlibs=$(cd "$stage" && dpkg-shlibdeps -O -e root/usr/bin/* -e root/usr/lib/"$multiarch"/lib[a-z]*.so 2>/dev/null |
         sed -n 's/^shlibs:Depends=//p')
# Counted as dpkg-gencontrol counts, from the files' sizes rather than the
# blocks they take on this machine's file system.
installed_size() {
    find "$root" -path "$root/DEBIAN" -prune -o -mindepth 1 -printf '%y %s\n' |
        awk '{ n += ($1 == "f" || $1 == "l") ? int(($2 + 1023) / 1024) : 1 } END { print n }'
}
mkdir -p "$root/DEBIAN"
cat >"$root/DEBIAN/control" <<CONTROL
Package: $package
Version: $version
Architecture: $arch
Maintainer: wren maintainers <maintainers@wren.example.org>
Installed-Size: $(installed_size)
Depends: libregina3 | oorexx, $shlibs
Recommends: regina-rexx
Section: interpreters
Priority: optional
Homepage: https://wren.example.org/
Description: OS/2 REXX utility functions for Regina and ooRexx
 REXX external function libraries ported from OS/2: wren16 and wren32
 (file-handle limits, ending a process, wildcard name editing, the file
 system of a drive, the task list into REXX stems) and heron16 (REXXDUMP,
 a dump of the calling program's variables), with pilot16, which runs a
 macro after loading function libraries, and sparrow, which prints the
 task list.
CONTROL
# Libraries in the loader's directory: its cache is refreshed by trigger.
echo "activate-noawait ldconfig" >"$root/DEBIAN/triggers"
(cd "$root" && find usr -type f -exec md5sum {} + | sort -k 2) >"$root/DEBIAN/md5sums"
deb=$out/${package}_${version}_${arch}.deb
# One compressor thread: the threaded encoder writes other bytes, and
# machines differ in their number of cores.
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$root" "$deb" >/dev/null
echo "$deb"
