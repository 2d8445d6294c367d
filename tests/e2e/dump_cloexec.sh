#!/usr/bin/env bash
# REXXDUMP opens its -F: file close-on-exec, replacing or appending: a
# program that another thread of the macro's process starts while a dump
# runs (ooRexx has threads) is handed no descriptor of the file.
source "$(dirname "$0")/lib.sh"
# Relative: under pilot16 an argument that begins with "/" is a switch.
cd "$work"
# qemu-user has no ptrace: there the witness cannot watch.
if ! strace -qq -e trace=none -o /dev/null true 2>"$work/strace.err"; then
    echo "skipped: strace cannot trace here (no ptrace, as under qemu-user): $(head -n 1 "$work/strace.err")"
    exit 77
fi
cat >"$work/dump_files.rexx" <<'MACRO'
call RxFuncAdd 'REXXDUMP', 'heron16', 'REXXDUMP'
x = 1
say REXXDUMP('X', '-F:replaced.lst') REXXDUMP('X', '-APP', '-F:appended.lst')
MACRO
run_wrapper=(strace -f -qq -e signal=none -e trace=openat -o "$work/calls")
run_rexx "$work/out" "$work/err" "$work/dump_files.rexx" || fail "the macro failed: $(cat "$work/err")"
[ "$(cat "$work/out")" = "1 1" ] || fail "the dumps answered: $(cat "$work/out" "$work/err")"
for file in replaced.lst appended.lst; do
    opens=$(grep -F "\"$file\"" "$work/calls") || fail "$file was never opened: $(cat "$work/calls")"
    grep -v O_CLOEXEC <<<"$opens" && fail "$file was opened without close-on-exec"
done
exit 0
