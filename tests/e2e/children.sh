#!/usr/bin/env bash
# end_children, with which CI, the benchmark and every test end what they
# started: only children still running are signalled, never a pid that is
# not the shell's child or that the shell has reaped (by then it may be a
# stranger's), and a stopped child ends too.
source "$(dirname "$0")/lib.sh"

own sleep 300; running=$last_owned
own sleep 300; stopped=$last_owned
kill -STOP "$stopped"
for _ in $(seq 100); do
    read -r stat <"/proc/$stopped/stat"
    stat=${stat##*) }
    [ "${stat%% *}" = T ] && break
    sleep 0.05
done
# One that ended and was reaped by the shell, not waited for: in this
# loop the shell does not report it, and `jobs -p` still lists it.
true & ended=$!
for _ in $(seq 100); do
    [ -e "/proc/$ended" ] || break
    sleep 0.05
done
[ -e "/proc/$ended" ] && fail "the shell did not reap $ended"

# What it signals, with kill stood in for: pid 1 and the reaped one are
# not ours.
signals=()
kill() { signals+=("$*"); }
end_children 1 "$ended" "$running" "$stopped"
unset -f kill
[ "${signals[*]}" = "$running $stopped -CONT $stopped" ] || fail "signalled: ${signals[*]}"

# The list of running jobs is only as new as the shell's last look: in a
# command substitution it is the parent's, whose children are none of
# the substitution's own.
signalled=$(kill() { echo "$*"; }; end_children "$running")
[ -z "$signalled" ] || fail "a command substitution signalled its parent's child: $signalled"
# A child that ends, and is reaped, after the list was made and before
# its turn is passed over, also under set -e (CI and the benchmark run
# so), where a failed look at it would end the script. The stand-in for
# kill ends the second child at the first one's turn.
cat >"$work/during.sh" <<'EOF'
set -euo pipefail
source "$1"
log=$2
sleep 300 & first=$!
sleep 300 & second=$!
echo "$first $second" >"$log"
trap 'unset -f kill; end_children "$first" "$second"' EXIT
kill() {
    echo "$*" >>"$log"
    [ "$1" = "$first" ] || return 0
    builtin kill "$second"
    for _ in $(seq 500); do [ -e "/proc/$second" ] || break; sleep 0.01; done
}
end_children "$first" "$second"
echo "went on" >>"$log"
EOF
bash "$work/during.sh" "$(dirname "$0")/../../scripts/children.sh" "$work/during"
read -r first second <"$work/during"
[ -e "/proc/$second" ] && fail "the second child was not reaped before its turn"
[ "$(tail -n +2 "$work/during" | tr '\n' ' ')" = "$first went on " ] ||
    fail "with a child reaped before its turn: $(tail -n +2 "$work/during" | tr '\n' ' ')"

# And for real: both end, the stopped one too.
end_children "$running" "$stopped"
for pid in "$running" "$stopped"; do
    status=0
    wait "$pid" || status=$?
    [ "$status" = 143 ] || fail "$pid ended with $status, not by SIGTERM"
done
owned=()
exit 0
