#!/usr/bin/env bash
# failmalloc.sh LIB: every exported function of the library under a heap
# that refuses one allocation, each one the call makes in turn (see
# failmalloc.rexx), under regina or ooRexx's rexx. No call may end the
# interpreter, each answer is the one for memory that runs out, and no
# call leaves a block behind. Each case runs in an interpreter of its own,
# so that one that dies does not hide the others. The 16-bit build runs
# in a pid namespace of its own, where the test's processes have pids it
# can name, whatever pids the host gives.
[ "${1:-}" = wren16 ] && own_pid_namespace=1
source "$(dirname "$0")/lib.sh"
lib=$1
preload="$BUILD/testlib/libfailmalloc.so"
[ -f "$preload" ] || fail "no $preload"
failed=0

# own_stopped COMMAND...: one of ours, stopped once it runs the command: a
# signal sent to it stays pending, where the macro sees it the moment it
# is sent. The end of the test lets it run again to take its SIGTERM.
own_stopped() {
    own "$@"
    await_title "$last_owned" "$*"
    kill -STOP "$last_owned"
}

# run_case CASE ARGS...: runs one case from N=1; a wrong answer fails it,
# and so does an interpreter that ends in a call, which is then run again
# from the next N, so that every allocation is tried.
run_case() {
    local name=$1 log="$work/log.$1" status from=1 call
    shift
    while :; do
        rm -f "$log" "$log.out" "$log.err"
        OS2_DRIVES="D:=$work" LD_PRELOAD=$preload FAILMALLOC_LOG=$log \
            run_rexx "$work/out" "$work/err" "$SRC/failmalloc.rexx" "$lib" "$name" "$from" "$@" \
            2>/dev/null
        status=$?
        grep '^FAIL' "$work/out" >&2 && failed=1
        grep '^done' "$work/out"
        # A case of one armed call a process asks for the next.
        if [ "$status" = 0 ] && grep -q '^next ' "$work/out"; then
            from=$(sed -n 's/^next //p' "$work/out")
            continue
        fi
        [ "$status" = 0 ] && grep -q "^done $lib $name:" "$work/out" && return 0
        failed=1
        # "FAILCALL N MODULE ROUTINE": the call it ended in.
        call=($(grep '^FAILCALL' "$log" | tail -1))
        {
            printf 'FAIL %s %s N=%s: the interpreter ended (%s)' "$lib" \
                "$(sed -n 's/^case //p' "$work/out" | grep . || echo "$name")" \
                "${call[1]:-?}" "$(ending "$status")"
            [ -s "$log.err" ] && printf ': "%s"' "$(head -1 "$log.err")"
            [ -s "$work/err" ] && printf ': "%s"' "$(head -1 "$work/err")"
            # A refusal after the last call's line was made in that call.
            tail -n +"$(grep -n '^FAILCALL' "$log" | tail -1 | cut -d: -f1)" "$log" |
                grep -q '^refused' && refusal "$log"
            echo
        } >&2
        # Died outside an armed call, or will not stop: nothing more to try.
        [ "${call[1]:-0}" -ge "$from" ] && [ "${call[1]}" -lt 5000 ] || return 0
        from=$((call[1] + 1))
    done
}

fixed_handle_limit
limit=$(ulimit -Sn)

if [ "$lib" = heron16 ]; then
    cd "$work"   # the dump's file by a relative name
    run_case dumpfile dump.lst
    run_case dumpappend dump.lst
    run_case dumpout
else
    run_case setfh "$limit"
    [ "$lib" = wren32 ] && run_case addfh "$limit"
    [ "$lib" = wren32 ] && run_case wrentest
    [ "$lib" = wren32 ] && run_case wrentestcold

    own_stopped sleep 301; victim1=$last_owned
    own_stopped sleep 302; victim2=$last_owned
    own_stopped sleep 303; target=$last_owned
    # A pid past 16 bits is refused by the 16-bit build before any work.
    [ "$lib" = wren16 ] && [ "$target" -gt 65535 ] &&
        not_checked "the target of the kill has a pid past 16 bits here: the 16-bit kill was tried only as refused"
    run_case kill "$victim1" "$victim2" "$target"

    own env IDLE_TID_FILE="$work/tid" "$BUILD/bin/idle_process"; threaded=$last_owned
    for _ in $(seq 200); do [ -s "$work/tid" ] && break; sleep 0.05; done
    thread=$(cat "$work/tid") || fail "the threaded process gave no thread id"
    kill -STOP "$threaded"
    run_case killthread "$threaded" "$thread"

    run_case wildsource
    run_case wildedit
    run_case queryfs C:
    run_case queryfs D:

    tag="2000.$$"
    pids=()
    for k in 1 2 3; do own sleep "$tag$k"; pids+=("$last_owned"); done
    for k in 1 2 3; do await_title "${pids[$((k-1))]}" "sleep $tag$k"; done
    for pid in "${pids[@]}"; do
        [ "$lib" = wren16 ] && [ "$pid" -gt 65535 ] &&
            not_checked "process $pid of this test has a pid past 16 bits, which the 16-bit list cannot hold: it was not looked for"
    done
    # A title beyond ASCII makes the list load its UTF-8 locale, once, in
    # the warm-up call: a process of another test appearing later with one
    # would otherwise make that one-time load look like a leak.
    own bash -c 'exec -a "$0" sleep 600' "caf$(printf '\xc3\xa9')"
    await_title "$last_owned" "caf$(printf '\xc3\xa9') 600"
    # The case checks the titles: where an emulator shows in them, the
    # test is reported as skipped after the other cases.
    [ -z "$emulated_title" ] && run_case tasklist "$tag" "${pids[@]}"
fi
[ "$failed" = 0 ] || fail "$lib: an entry failed under a failing heap (above)"
skip_where_emulated
exit 0
