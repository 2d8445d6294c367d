#!/usr/bin/env bash
# wildcard.sh LIB: RXWILDCARD's edit cases and RXQUERYFILESYSTEM's drives.
source "$(dirname "$0")/lib.sh"
lib=$1
root=$(findmnt -n -o FSTYPE / | tail -n 1)
[ -n "$root" ] || fail "findmnt names no root file system"
[ "$(findmnt -n -o FSTYPE --target /dev/shm | tail -n 1)" = tmpfs ] || fail "/dev/shm is no tmpfs here"
OS2_DRIVES="T:=/dev/shm" run_rexx "$work/out" "$work/err" "$SRC/wildcard.rexx" "$lib" "$root"
expect_output "wildcard $lib" "$work/out" "$SRC/wildcard.out"
exit 0
