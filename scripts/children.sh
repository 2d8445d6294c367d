# Sourced by bash scripts that start processes in the background and end
# them: CI, the benchmark and the end-to-end tests.
#
# end_children PID...: sends SIGTERM to those of the PIDs that are still
# running children of this shell. A child that has ended was reaped by
# the shell, and by the time a long run ends its pid may be a stranger's:
# it is never signalled. `jobs -p` would still list it until the shell
# has reported it, which a script can put off for as long as it runs
# (inside a loop, say); `jobs -r` lists only the running, and without job
# control a stopped child counts as running. That list is only as new as
# the shell's last look, and in a command substitution it is the
# parent's: a pid is signalled only while /proc still shows it alive
# with this shell as its parent. A stopped child keeps its SIGTERM
# pending, and so stays our child, until SIGCONT lets it take it: it is
# sent SIGCONT after the SIGTERM. `kill` is looked up when called, so
# that a test can stand in for it.
end_children() {
    local pid stat state
    local -A running=()
    for pid in $(jobs -rp); do running[$pid]=1; done
    for pid in "$@"; do
        [ -n "${running[$pid]:-}" ] || continue
        # Gone: not a failure, which under set -e would end the caller.
        { read -r stat <"/proc/$pid/stat"; } 2>/dev/null || continue
        # After the name: the state, then the parent's pid.
        stat=${stat##*) }
        state=${stat%% *}
        stat=${stat#* }
        [ "$state" != Z ] || continue
        [ "${stat%% *}" = "$BASHPID" ] || continue
        kill "$pid" 2>/dev/null || true
        [ "$state" = T ] && { kill -CONT "$pid" 2>/dev/null || true; }
    done
    return 0
}
