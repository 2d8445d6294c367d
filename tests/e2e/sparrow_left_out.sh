#!/usr/bin/env bash
# sparrow_left_out.sh past|wide: sparrow's list holds only pids that fit
# 16 bits and at most 780 entries; where processes were left out, one line
# on standard error says how many and why, and the list and the exit
# status stay as they were. In a pid namespace of the test's own, so that
# it knows every process there:
#   past  800 more processes than the list has room for leave the rest
#         past its 780 entries;
#   wide  processes given pids above 65535 (through ns_last_pid), where
#         the host's pid_max allows such pids.
case=$1
own_pid_namespace=1
source "$(dirname "$0")/lib.sh"
[ -n "${WREN_OWN_PID_NAMESPACE:-}" ] ||
    { echo "skipped: no pid namespace of the test's own here: its processes cannot be known"; exit 77; }

# sleeps N TAG: N sleeps titled "sleep TAG..." of ours, each seen to run.
sleeps() {
    local k comm
    for ((k = 1; k <= $1; k++)); do own sleep "$2$(printf %03d "$k")"; done
    for pid in "${owned[@]}"; do
        for k in $(seq 200); do
            { read -r comm <"/proc/$pid/comm"; } 2>/dev/null && [ "$comm" = sleep ] && break
            sleep 0.05
        done
    done
}

wide=0
case $case in
    past) sleeps 800 "3000.$$" ;;
    wide)
        pid_max=$(cat /proc/sys/kernel/pid_max)
        if [ "$pid_max" -le 70010 ]; then
            echo "skipped: kernel.pid_max is $pid_max here: no pid above 65535 can be had"
            exit 77
        fi
        echo 70000 >/proc/sys/kernel/ns_last_pid ||
            { echo "skipped: ns_last_pid cannot be written here"; exit 77; }
        sleeps 3 "3000.$$"
        wide=3
        for pid in "${owned[@]}"; do
            [ "$pid" -gt 65535 ] || fail "a sleep was given pid $pid, not one above 65535"
        done
        # sparrow itself below them, in the list.
        echo 1000 >/proc/sys/kernel/ns_last_pid ;;
    *) fail "usage: sparrow_left_out.sh past|wide" ;;
esac

# Every process of the namespace but kernel threads (there are none) is
# listed, sparrow too: what is there now, and sparrow.
processes=(/proc/[0-9]*)
total=$((${#processes[@]} + 1))
"$BUILD/bin/sparrow" >"$work/out" 2>"$work/err" || fail "sparrow: exit $?"
shown=$(wc -l <"$work/out")
grep -qvE '^[0-9]{5} ' "$work/out" && fail "sparrow printed more than its list: $(grep -vE '^[0-9]{5} ' "$work/out" | head -3)"
narrow=$((total - wide))
expected_shown=$((narrow < 780 ? narrow : 780))
[ "$shown" = "$expected_shown" ] || fail "sparrow showed $shown of $total processes, not $expected_shown"
past=$((narrow - expected_shown))
left=$((wide + past))
note="sparrow: $left processes not shown: "
[ "$wide" -gt 0 ] && note+="$wide with a pid above 65535, which the 16-bit list cannot hold"
[ "$wide" -gt 0 ] && [ "$past" -gt 0 ] && note+=", and "
[ "$past" -gt 0 ] && note+="$past past the 780 entries it holds"
echo "$note" >"$work/expected"
expect_output "sparrow's note" "$work/err" "$work/expected"
exit 0
