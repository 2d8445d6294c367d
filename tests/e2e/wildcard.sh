#!/usr/bin/env bash
# wildcard.sh LIB: RXWILDCARD's edit cases and RXQUERYFILESYSTEM's drives.
source "$(dirname "$0")/lib.sh"
lib=$1
root=$(fs_type /)
[ -n "$root" ] || fail "findmnt names no root file system"
# T: is /dev/shm, a tmpfs on most hosts; in a bare chroot a directory of
# the root's file system.
shm=$(fs_type /dev/shm)
[ -n "$shm" ] || fail "findmnt names no file system for /dev/shm"
sed "s|^drive T: tmpfs\$|drive T: $shm|" "$SRC/wildcard.out" >"$work/expected"
OS2_DRIVES="T:=/dev/shm" run_rexx "$work/out" "$work/err" "$SRC/wildcard.rexx" "$lib" "$root"
expect_output "wildcard $lib" "$work/out" "$work/expected"
exit 0
