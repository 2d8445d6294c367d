# Sourced by the tests that compare a drive query with what the system says.
# fs_type PATH: the file-system type findmnt names for the mount that
# holds PATH, the last of stacked ones; in a chroot, whose mount table
# lacks the mount its root lies on, as the table of process 1 names it.
fs_type() {
    local type
    type=$(findmnt -n -o FSTYPE --target "$1" 2>/dev/null | tail -n 1)
    [ -n "$type" ] || type=$(findmnt --task 1 -n -o FSTYPE --target "$1" 2>/dev/null | tail -n 1)
    echo "$type"
}
