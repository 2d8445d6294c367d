#!/usr/bin/env bash
# Clean Debian roots, for trying the suite as a newcomer would on a release
# or an architecture this machine is not (run as root).
#
#   root.sh make RELEASE DIR [ARCH]
#       a minbase root of RELEASE (bookworm, trixie) for ARCH (default: this
#       machine's) in DIR, from the machine's configured Debian mirror; a
#       tarball of it is kept in /var/cache/wren-rexx and unpacked instead
#       when it is there (delete it to get a fresh one)
#       DIR must be empty or new: what it holds would be overwritten
#   root.sh run DIR COMMAND...
#       COMMAND inside DIR, in a pid namespace of its own, with its own
#       /proc, and DIR itself, /sys and /dev mounted in a mount namespace
#       of its own, and the host's resolver, so that apt-get inside
#       reaches the mirror. Whatever the command starts ends with it (a
#       daemon such as ooRexx's rxapi too), so that nothing stays running
#       or mounted afterwards; inside, the host's processes are not seen.
set -euo pipefail
cache=/var/cache/wren-rexx

usage() {
    echo "usage: root.sh make RELEASE DIR [ARCH] | root.sh run DIR COMMAND..." >&2
    exit 2
}

# The first Debian archive the machine's apt sources name, so that a root
# is made from the same mirror (or proxy) the machine installs from.
mirror() {
    local uri
    uri=$(grep -hoE '^(URIs:|deb) +[^ ]+' /etc/apt/sources.list.d/*.sources \
              /etc/apt/sources.list 2>/dev/null | awk '{print $2}' |
          grep -E '/debian/?$' | head -n 1 || true)
    echo "${uri:-http://deb.debian.org/debian}"
}

make_root() {
    local release=$1 dir=$2 arch=${3:-$(dpkg --print-architecture)}
    local tarball=$cache/root-$release-$arch.tar foreign=yes
    if [ "$arch" = "$(dpkg --print-architecture)" ] ||
       { [ "$arch" = i386 ] && [ "$(dpkg --print-architecture)" = amd64 ]; }; then
        foreign=no
    fi
    # A root of a foreign architecture runs its programs through the
    # kernel's binfmt_misc handler for it (qemu-user-static), cached or not.
    # Extracting over what DIR holds would overwrite it (a mistyped /
    # would be the host).
    if [ -e "$dir" ] && { [ ! -d "$dir" ] || [ -n "$(ls -A "$dir")" ]; }; then
        echo "root.sh: $dir is not an empty directory" >&2
        exit 2
    fi
    [ $foreign = no ] || foreign_ready "$arch"
    mkdir -p "$dir"
    if [ -f "$tarball" ]; then
        tar -xf "$tarball" -C "$dir"
        return
    fi
    command -v debootstrap >/dev/null ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null
    local args=(--variant=minbase --arch="$arch")
    if [ $foreign = no ]; then
        debootstrap "${args[@]}" "$release" "$dir" "$(mirror)" >"$dir.log" 2>&1 ||
            { tail -n 20 "$dir.log" >&2; exit 1; }
    else
        debootstrap "${args[@]}" --foreign "$release" "$dir" "$(mirror)" >"$dir.log" 2>&1 ||
            { tail -n 20 "$dir.log" >&2; exit 1; }
        chroot "$dir" /debootstrap/debootstrap --second-stage >>"$dir.log" 2>&1 ||
            { tail -n 20 "$dir.log" >&2; exit 1; }
    fi
    rm -f "$dir.log"
    mkdir -p "$cache"
    tar -cf "$tarball.new" -C "$dir" . && mv "$tarball.new" "$tarball"
}

# binfmt_misc mounted and a qemu handler registered for ARCH.
foreign_ready() {
    local arch=$1 qemu
    case $arch in
        arm64) qemu=aarch64 ;;
        armhf) qemu=arm ;;
        *) qemu=$arch ;;
    esac
    dpkg-query -W -f='${Status}' qemu-user-static 2>/dev/null | grep -q "install ok installed" ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q qemu-user-static binfmt-support >/dev/null
    [ -e /proc/sys/fs/binfmt_misc/status ] ||
        mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    [ -e "/proc/sys/fs/binfmt_misc/qemu-$qemu" ] || update-binfmts --enable "qemu-$qemu"
}

run_in_root() {
    local dir=$1
    shift
    cp -L /etc/resolv.conf "$dir/etc/resolv.conf"
    # The shell is the namespace's first process: it waits for the
    # command (reaping what is left to it meanwhile), and when it ends
    # the kernel ends every process of the namespace. --kill-child ends
    # the namespace too when this script is ended.
    unshare --mount --propagation private --pid --fork --kill-child -- sh -ec '
        dir=$1; shift
        # The root a mount point of its own, as on a machine, so that
        # mount namespaces made inside can make their mounts private
        # (with whatever is mounted under DIR).
        mount --rbind "$dir" "$dir"
        # The namespace'"'"'s own /proc: the root sees its processes only.
        mount -t proc proc "$dir/proc"
        mount --rbind /sys "$dir/sys"
        mount --rbind /dev "$dir/dev"
        # (A command in the background reads /dev/null unless told.)
        exec 3<&0
        chroot "$dir" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            ${CI:+CI="$CI"} "$@" <&3 3<&- &
        exec 3<&-
        status=0
        wait $! || status=$?
        exit $status' sh "$dir" "$@"
}

[ $# -ge 1 ] || usage
case $1 in
    make) [ $# -ge 3 ] && [ $# -le 4 ] || usage; shift; make_root "$@" ;;
    run) [ $# -ge 3 ] || usage; shift; run_in_root "$@" ;;
    *) usage ;;
esac
