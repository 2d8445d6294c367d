#!/usr/bin/env bash
# scripts/release-check.sh RELEASE [ARCH]: what a newcomer does on a fresh
# Debian machine of RELEASE (bookworm, trixie) and ARCH (default: this
# machine's), in clean debootstrap roots made by root.sh (run as root):
#   1. in one root, a clean checkout of HEAD with ../shared beside it: the
#      README's two commands exactly as written there, the demo and then
#      the tests (ooRexx built first by scripts/bootstrap.sh oorexx, where
#      OOREXX=yes, the default on amd64); then the package built by
#      packaging/make-deb.sh, and lintian --pedantic over it and over the
#      source package;
#   2. in a second root of the same release: apt install of that package,
#      an example macro under regina, and the package's autopkgtest tests.
# The roots lie in ROOTS (default: /tmp/wren-roots/RELEASE-ARCH) and are
# removed at the end, unless KEEP=yes.
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: release-check.sh RELEASE [ARCH]" >&2; exit 2; }
release=$1
arch=${2:-$(dpkg --print-architecture)}
top=$(cd "$(dirname "$0")/.." && pwd)
shared=$top/../shared
roots=${ROOTS:-/tmp/wren-roots/$release-$arch}
oorexx=${OOREXX:-$([ "$arch" = amd64 ] && echo yes || echo no)}
[ -d "$shared" ] || { echo "release-check.sh: no $shared beside the checkout" >&2; exit 2; }
[ ! -e "$roots" ] || { echo "release-check.sh: $roots is there already" >&2; exit 2; }

# The two commands as the README shows them, so that they stay in step.
readme_command() {
    local line
    line=$(grep -m1 -E "^    scripts/bootstrap.sh .*$1" "$top/README.md") ||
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

step "making the build root"
"$top/scripts/root.sh" make "$release" "$build" "$arch"
mkdir -p "$build/src/wren" "$build/src/package/wren-rexx" "$build/src/out"
git -C "$top" archive HEAD | tar -x -C "$build/src/wren"
git -C "$top" archive HEAD | tar -x -C "$build/src/package/wren-rexx"
cp -a "$shared/." "$build/src/shared"

step "the README's commands, then the package"
"$top/scripts/root.sh" run "$build" bash -euc '
    cd /src/wren
    if [ "$1" = yes ]; then scripts/bootstrap.sh oorexx; fi
    echo "+ $2" >&2; eval "$2"
    echo "+ $3" >&2; eval "$3"
    packaging/make-deb.sh /src/out >/dev/null
    (cd /src/package/wren-rexx && dpkg-buildpackage -us -uc -S >/dev/null)
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends lintian >/dev/null
    lintian --pedantic --fail-on error,warning,pedantic /src/out/*.deb /src/package/*.dsc' \
    sh "$oorexx" "$demo" "$tests"

step "installing the package in a second root"
"$top/scripts/root.sh" make "$release" "$install" "$arch"
mkdir -p "$install/src/package"
cp "$build"/src/out/wren-rexx_*.deb "$install/src/package/"
cp -a "$build/src/package/wren-rexx" "$install/src/package/"
"$top/scripts/root.sh" run "$install" bash -euc '
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    cd /src/package
    apt install -y -q ./wren-rexx_*.deb >/dev/null 2>&1
    out=$(cd /tmp && regina /usr/share/doc/wren-rexx/examples/drives.rexx)
    echo "$out"
    case $out in "C: "?*) ;; *) echo "drives.rexx: no file system for C:" >&2; exit 1 ;; esac
    apt-get install -y -q --no-install-recommends autopkgtest >/dev/null
    autopkgtest --no-built-binaries /src/package/wren-rexx/ -- null'
step "done"
