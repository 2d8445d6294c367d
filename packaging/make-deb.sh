#!/usr/bin/env bash
# packaging/make-deb.sh [BUILD [OUTDIR]]: the Debian package wren-rexx from
# the install rules of the build directory BUILD (default: build), written
# to OUTDIR (default: BUILD). Prints the package's path.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
out=$(cd "${2:-$build}" && pwd)
package=wren-rexx
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root=$stage/root
DESTDIR=$root cmake --install "$build" --prefix /usr --strip >/dev/null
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

# The C library and C++ runtime as the binaries need them, and one of the
# two interpreters, which the libraries and pilot16 find in the process;
# libregina3 is only the library, so the program that runs macros
# (regina) is recommended.
mkdir -p "$stage/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" >"$stage/debian/control"
shlibs=$(cd "$stage" && dpkg-shlibdeps -O -e root/usr/bin/* -e root/usr/lib/"$multiarch"/lib[a-z]*.so 2>/dev/null |
         sed -n 's/^shlibs:Depends=//p')
mkdir -p "$root/DEBIAN"
cat >"$root/DEBIAN/control" <<CONTROL
Package: $package
Version: $version
Architecture: $arch
Maintainer: wren maintainers <maintainers@wren.example.org>
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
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
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
