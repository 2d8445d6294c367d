#!/usr/bin/env bash
# scripts/root.sh holds what it starts: a command run in a root is in a
# pid namespace of its own and sees only its own processes, and a daemon
# it leaves behind ends with it; "root.sh make" refuses a directory that
# is not empty, whatever it would write there. The root is the host's
# own /usr, bound into a directory of the test in a mount namespace of
# its own, so that no Debian root need be made.
source "$(dirname "$0")/lib.sh"
top=$(cd "$SRC/../.." && pwd)
[ "$(id -u)" = 0 ] || { echo "skipped: root.sh needs root"; exit 77; }
unshare --mount --propagation private true 2>/dev/null ||
    { echo "skipped: no mount namespace of its own here"; exit 77; }

# A directory whose extraction or bootstrap would fail at once (a file
# system mounted read-only), so that a root.sh that does not refuse it
# fails this test quickly instead of filling the directory.
mkdir "$work/full"
unshare --mount --propagation private bash -c '
    mount -t tmpfs tmpfs "$1" && touch "$1/kept" && mount -o remount,ro "$1" &&
    exec "$2" make bookworm "$1" "$(dpkg --print-architecture)"' sh "$work/full" "$top/scripts/root.sh" \
    >"$work/make.out" 2>&1
status=$?
[ "$status" = 2 ] || fail "root.sh make over a directory with a file: exit $status: $(cat "$work/make.out")"
grep -qF "is not an empty directory" "$work/make.out" || fail "root.sh make does not say why: $(cat "$work/make.out")"
touch "$work/file"
"$top/scripts/root.sh" make bookworm "$work/file" >"$work/make.out" 2>&1
status=$?
[ "$status" = 2 ] || fail "root.sh make over a file: exit $status: $(cat "$work/make.out")"

# The command inside: its parent is the namespace's first process, it
# sees no process of the host, and a daemon it starts (in a session of
# its own, as rxapi is) outlives the command but not the root.
tag="3131.$$"
root=$work/root
mkdir -p "$root"/{usr,etc,proc,sys,dev}
for link in bin sbin lib lib32 lib64 libx32; do
    [ -L "/$link" ] && ln -s "$(readlink "/$link")" "$root/$link"
done
cat >"$root/inside" <<'EOF'
echo "parent $PPID"
ls -d /proc/[0-9]* | grep -c .
setsid sleep "$1" </dev/null >/dev/null 2>&1 &
# Until the daemon runs the sleep, so that it is there to outlive us
# (under qemu-user its command line has the emulator's path in front).
for k in $(seq 200); do
    case $(tr '\0' ' ' <"/proc/$!/cmdline" 2>/dev/null) in *"sleep $1 ") exit 0 ;; esac
    sleep 0.05
done
echo "the daemon did not start" >&2
exit 1
EOF
unshare --mount --propagation private bash -c 'mount --rbind /usr "$1/usr" && exec "$2" run "$1" sh /inside "$3"' \
    sh "$root" "$top/scripts/root.sh" "$tag" >"$work/run.out" 2>"$work/run.err" ||
    fail "root.sh run: exit $?: $(cat "$work/run.err")"
[ "$(sed -n 1p "$work/run.out")" = "parent 1" ] ||
    fail "the command's parent is not the namespace's first process: $(cat "$work/run.out")"
# The namespace's first process, the command's shell, ls and grep: no more.
[ "$(sed -n 2p "$work/run.out")" -le 4 ] ||
    fail "the root sees the host's processes: $(sed -n 2p "$work/run.out") of them"
for entry in /proc/[0-9]*; do
    [[ "$(tr '\0' ' ' <"$entry/cmdline" 2>/dev/null)" == *"sleep $tag " ]] &&
        fail "the daemon started in the root outlived it: pid ${entry#/proc/}"
done
exit 0
