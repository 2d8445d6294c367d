#!/usr/bin/env bash
# scripts/release-check.sh RELEASE [ARCH]: what a newcomer does on a fresh
# Debian machine of RELEASE (bookworm, trixie) and ARCH (default: this
# machine's), in clean debootstrap roots made by root.sh (run as root):
#   1. in one root, a clean checkout of HEAD with ../shared beside it: the
#      README's two commands exactly as written there, the demo and then
#      the tests (lintian installed first, and ooRexx built by
#      scripts/bootstrap.sh oorexx where OOREXX=yes, the default except on arm64,
#      so that no test skips for want of them); among them e2e.deb builds
#      the package once, with packaging/make-deb.sh, checks it (lintian
#      --pedantic over it and over the source package too) and leaves it
#      for the steps below;
#   2. in a second root of the same release and architecture: apt install
#      of that package, an example macro under regina, and the package's
#      autopkgtest tests;
#   3. piuparts, from the first root, over the package in a copy of the
#      second root as it was made (clean): it installs, removes and
#      purges the package, and fails on an error or on anything left
#      behind.
# Each root builds the package once: the second build that shows it
# reproducible is CI's, on its own machine.
# An architecture this machine cannot run (arm64 on amd64) is built on
# this machine's architecture with Debian's cross compiler, the product
# with its tests from the README's configure and build steps with
# cmake/GNU-TYPE.cmake, the package by make-deb.sh -a ARCH (and checked
# by lintian there); the tests then run in a root of ARCH (through
# qemu-user) from the same build tree, and the package installs in a
# second one.
# The roots lie in ROOTS (default: /tmp/wren-roots/RELEASE-ARCH) and are
# removed at the end, unless KEEP=yes.
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: release-check.sh RELEASE [ARCH]" >&2; exit 2; }
release=$1
machine=$(dpkg --print-architecture)
arch=${2:-$machine}
top=$(cd "$(dirname "$0")/.." && pwd)
shared=$top/../shared
roots=${ROOTS:-/tmp/wren-roots/$release-$arch}
oorexx=${OOREXX:-$([ "$arch" = arm64 ] && echo no || echo yes)}
[ -d "$shared" ] || { echo "release-check.sh: no $shared beside the checkout" >&2; exit 2; }
[ ! -e "$roots" ] || { echo "release-check.sh: $roots is there already" >&2; exit 2; }
# i386 programs run on an amd64 kernel as they are; others only emulated.
if [ "$arch" = "$machine" ] || { [ "$arch" = i386 ] && [ "$machine" = amd64 ]; }; then
    cross=no
else
    cross=yes
fi

# The commands as the README shows them, so that they stay in step.
readme_command() {
    local line
    line=$(grep -m1 -E "^(    )?scripts/bootstrap.sh .*$1" "$top/README.md") ||
        { echo "release-check.sh: no command with '$1' in the README" >&2; exit 1; }
    echo "${line#    }"
}
demo=$(readme_command 'build/bin/pilot16 examples/demo.rexx')
tests=$(readme_command 'ctest --test-dir build')

build=$roots/build
install=$roots/install
cleanup() {
    [ "${KEEP:-}" = yes ] || rm -rf --one-file-system "$roots"
}
trap cleanup EXIT
step() { printf '%s release-check %s/%s: %s\n' "$(date +%T)" "$release" "$arch" "$*" >&2; }
root() { "$top/scripts/root.sh" "$@"; }

step "making the build root"
root make "$release" "$build" "$([ $cross = yes ] && echo "$machine" || echo "$arch")"
mkdir -p "$build/src/wren" "$build/src/package/wren-rexx" "$build/src/out"
git -C "$top" archive HEAD | tar -x -C "$build/src/wren"
git -C "$top" archive HEAD | tar -x -C "$build/src/package/wren-rexx"
cp -a "$shared/." "$build/src/shared"

if [ $cross = no ]; then
    step "the README's commands (the tests build and check the package)"
    # Without CI=true: the package is built once here.
    CI= root run "$build" bash -euc '
        cd /src/wren
        # What the tests use where it is there: ooRexx, and lintian for
        # the package test.
        scripts/bootstrap.sh lintian >/dev/null
        if [ "$1" = yes ]; then scripts/bootstrap.sh oorexx; fi
        echo "+ $2" >&2; eval "$2"
        export WREN_DEB_OUT=/src/out
        echo "+ $3" >&2; eval "$3"
        ls /src/out/wren-rexx_*.deb >/dev/null ||
            { echo "release-check.sh: e2e.deb left no package in /src/out" >&2; exit 1; }' \
        sh "$oorexx" "$demo" "$tests"
else
    # The README's test command up to its build, for ARCH: its bootstrap
    # for this machine's tools (the tests look for them when configured),
    # the cross compiler and ARCH's C library (Regina's header is the
    # machine's, see debian/rules), then its configure step with
    # the toolchain file, then its build step.
    step "cross-building the tests, then the package"
    gnu=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
    [ -f "$top/cmake/$gnu.cmake" ] || { echo "release-check.sh: no cmake/$gnu.cmake" >&2; exit 1; }
    root run "$build" bash -euc '
        arch=$1 gnu=$2 tests=$3
        shift 3
        cd /src/wren
        dpkg --add-architecture "$arch"
        eval "${tests%% && cmake *}"
        apt-get update -q >/dev/null
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
            crossbuild-essential-"$arch" libc6-dev:"$arch" libgtest-dev:"$arch" \
            libregina3:"$arch" >/dev/null
        # The test programs that stand in for an interpreter link Regina
        # of ARCH: its library by its file, for want of the -dev package.
        regina=$(ls /usr/lib/"$gnu"/libregina.so.* | head -n 1)
        configure=${tests#* && }; configure=${configure%% && *}
        configure="$configure -DCMAKE_TOOLCHAIN_FILE=cmake/$gnu.cmake -DREGINA_LIBRARY=$regina"
        build=${tests#* && * && }; build=${build%% && *}
        echo "+ $configure" >&2; eval "$configure"
        echo "+ $build" >&2; eval "$build"
        # The package, its source package and lintian over both.
        scripts/bootstrap.sh package lintian >/dev/null
        packaging/make-deb.sh /src/out -a "$arch" >/dev/null
        (cd /src/package/wren-rexx && dpkg-buildpackage -us -uc -S >/dev/null)
        lintian --pedantic --fail-on error,warning,pedantic /src/out/*.deb /src/package/*.dsc' \
        sh "$arch" "$gnu" "$tests"

    # The tests where ARCH's programs run, from the build tree at the path
    # it was built at; the README's bootstrap there installs what they use.
    step "the tests in a root of $arch"
    test=$roots/test
    root make "$release" "$test" "$arch"
    mkdir -p "$test/src"
    cp -a "$build/src/wren" "$test/src/"
    root run "$test" bash -euc '
        cd /src/wren
        eval "${1%% && cmake *}"
        # The package is built, checked and installed by the steps around
        # this one; inside the emulator a second, native build of it would
        # take longer than everything else here.
        echo "e2e.deb: not run under emulation (the package is cross-built and checked in the build root)" >&2
        echo "+ ${1##* && } -E ^e2e\.deb" >&2
        eval "${1##* && } -E ^e2e\\.deb"' sh "$tests"
fi

step "installing the package in a second root"
root make "$release" "$install" "$arch"
# The clean root as it is now, for piuparts.
tar -cf "$build/src/clean-root.tar" -C "$install" .
mkdir -p "$install/src/package"
cp "$build"/src/out/wren-rexx_*.deb "$install/src/package/"
cp -a "$build/src/package/wren-rexx" "$install/src/package/"
root run "$install" bash -euc '
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    cd /src/package
    deb=$(echo ./wren-rexx_*.deb)
    # As the README says, with what the package recommends (regina-rexx).
    apt install -y -q "$deb" >/tmp/install.log 2>&1 ||
        { cat /tmp/install.log >&2; exit 1; }
    out=$(cd /tmp && regina /usr/share/doc/wren-rexx/examples/drives.rexx)
    echo "$out"
    case $out in "C: "?*) ;; *) echo "drives.rexx: no file system for C:" >&2; exit 1 ;; esac
    apt-get install -y -q --no-install-recommends autopkgtest >/dev/null
    autopkgtest "$deb" wren-rexx/ -- null'

# Debian's install, removal and purge check, from the build root (which
# runs this machine's programs, or i386's) in a copy of the clean root
# of the release and ARCH, with that root's sources.
step "piuparts"
root run "$build" bash -euc '
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q --no-install-recommends piuparts >/tmp/piuparts-install.log 2>&1 ||
        { cat /tmp/piuparts-install.log >&2; exit 1; }
    piuparts --keep-sources-list --no-upgrade-test -d "$1" -b /src/clean-root.tar \
        /src/out/wren-rexx_*_"$2".deb >/tmp/piuparts.log 2>&1 ||
        { tail -n 60 /tmp/piuparts.log >&2; exit 1; }
    grep -m1 "INFO: PASS: All tests" /tmp/piuparts.log' sh "$release" "$arch"
step "done"
