#!/usr/bin/env bash
# failmalloc_programs.sh: pilot16 on the runner's interpreter and (on
# Regina's runner) sparrow, with the heap refusing the 1st allocation of
# the process, then the 2nd, and so on until a run makes no more (see
# libfailmalloc.so; the macro's own are the interpreter's and do not
# count). Each run ends by exit, never by a signal, with the program's
# normal output or its answer for memory that runs out. What a program
# still holds when it exits is not looked at: the process frees it.
# sparrow's list is the 16-bit one: in a pid namespace of its own the
# test's processes have pids it holds, whatever pids the host gives.
own_pid_namespace=1
source "$(dirname "$0")/lib.sh"
preload="$BUILD/testlib/libfailmalloc.so"
[ -f "$preload" ] || fail "no $preload"
interpreter=regina
[ "$runner" = pilot16-oorexx ] && interpreter=oorexx
failed=0
cd "$work"   # pilot16 takes an argument that begins with "/" for a switch

# armed N COMMAND...: runs the command with allocation N refused, output
# to $work/out and $work/err, its exit status in $status and, in $report,
# "hit count live" as the heap saw them (empty when it died).
armed() {
    local n=$1
    shift
    rm -f "$work/report" "$work/log"
    # (The shell's own word on a job that died goes nowhere.)
    { ( close_stray_fds; FAILMALLOC_AT=$n FAILMALLOC_REPORT="$work/report" \
        FAILMALLOC_LOG="$work/log" LD_PRELOAD=$preload exec "$@" ) >"$work/out" 2>"$work/err"; } \
        2>/dev/null
    status=$?
    report=$(cat "$work/report" 2>/dev/null)
}

# glibc's dynamic loader ends the process itself (exit 127, with one of
# its own messages) when an allocation of its own fails where it cannot
# answer: in a dlopen past its point of no return (loading the C++
# runtime that ooRexx needs), or making room for a library's thread-local
# data (that runtime's, as late as its exit handlers). That is glibc's,
# not the program's: noted only. Anything else, an abort of ours above
# all, counts.
loader_gave_up() {
    [ -z "$report" ] && [ "$status" = 127 ] || return 1
    case $(tail -n 1 "$work/err") in
        "out of memory" | "cannot allocate memory for thread-local data: ABORT") ;;
        *) return 1 ;;
    esac
    # The refused allocation's caller: the first frame past the heap's.
    sed -n '/^refused/,$p' "$work/log" | tail -n +2 | grep -v '/libfailmalloc\.so(' | head -n 1 |
        grep -qE '/ld-linux[^/(]*\.so\.[0-9]+\('
}

# try NAME PREPARE CHECK COMMAND...: every allocation of the command
# refused in turn, each run after the command PREPARE; CHECK HIT decides on
# $work/out, $work/err and $status, and prints what is wrong.
try() {
    local name=$1 prepare=$2 check=$3 n=1 why
    shift 3
    for ((n = 1; n < 5000; n++)); do
        $prepare
        armed "$n" "$@"
        if loader_gave_up; then
            echo "note $name N=$n: glibc's dynamic loader ended it ($(tail -n 1 "$work/err"))"
            continue
        fi
        # Likewise glibc's thread-local storage: it allocates a loaded
        # library's block on first use and ends the process when that is
        # refused (seen on i386, ooRexx's on its first call).
        if [ -z "$report" ] && [ "$status" = 127 ] && [ "$interpreter" = oorexx ] &&
           [ "$(head -n 1 "$work/err")" = "cannot allocate memory for thread-local data: ABORT" ]; then
            echo "note $name N=$n: glibc gave up allocating ooRexx's thread-local data (not pilot16)"
            continue
        fi
        if [ -z "$report" ] || [ "$status" -gt 128 ]; then
            printf 'FAIL %s N=%s: it ended (%s)%s%s\n' "$name" "$n" "$(ending "$status")" \
                "$([ -s "$work/err" ] && printf ': "%s"' "$(head -1 "$work/err")")" \
                "$(grep -q '^refused' "$work/log" && refusal "$work/log")" >&2
            failed=1
            continue
        fi
        why=$("$check" "${report%% *}")
        if [ -n "$why" ]; then
            printf 'FAIL %s N=%s: %s (exit status %s, stdout "%s", stderr "%s")\n' "$name" "$n" \
                "$why" "$status" "$(head -c 300 "$work/out" | sed -z 's/\n/\\n/g')" \
                "$(head -c 300 "$work/err" | sed -z 's/\n/\\n/g')" >&2
            failed=1
        fi
        [ "${report%% *}" = 1 ] || break
    done
    echo "done $name: $((n - 1)) allocations"
}

# ---- pilot16 ---------------------------------------------------------------

# A bare name, which REXXSAA hands over as ./name. The environment is set
# here, not by env(1): env would run under the failing heap itself.
macro=failmalloc_programs_macro.rexx
printf "say 'macro ran:' arg(1)\nreturn 0\n" >"$macro"
export LD_LIBRARY_PATH PILOT16_INTERPRETER
LD_LIBRARY_PATH=$(search_path)
PILOT16_INTERPRETER=$interpreter
pilot=("$BUILD/bin/pilot16" "$macro" a "b c" d -Lwren16,wren32,heron16,nosuch)
{ echo "Error allocating memory in parsearg()"; pilot16_usage "$BUILD/bin/pilot16"; } >"$work/usage"
dll_line="^error [0-9]+ loading DLL '(wren16|wren32|heron16|nosuch)' \(.*\)$"

# The macro's output, after a line for each library that did not load; or
# "Out of memory!!!" (exit 1) where that output would have begun; or the
# interpreter not loaded (exit 1); or the parser's message and the usage
# text (exit 0).
check_pilot16() {
    local hit=$1 last
    last=$(tail -1 "$work/out")
    if [ "$hit" = 0 ]; then
        printf "error 2 loading DLL 'nosuch' (nosuch)\nmacro ran: a b c d\n" | cmp -s - "$work/out" &&
            [ ! -s "$work/err" ] && [ "$status" = 0 ] || echo "not the macro's output"
        return
    fi
    if [ "$status" = 0 ] && cmp -s "$work/usage" "$work/out" && [ ! -s "$work/err" ]; then
        return
    fi
    if [ "$status" = 1 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" = 1 ] &&
        grep -q "^pilot16: cannot load the interpreter " "$work/err"; then
        return
    fi
    if head -n -1 "$work/out" | grep -qvE "$dll_line" || [ -s "$work/err" ]; then
        echo "neither the macro's output nor an answer for memory that ran out"
        return
    fi
    [ "$status" = 0 ] && [ "$last" = "macro ran: a b c d" ] && return
    [ "$status" = 1 ] && [ "$last" = 'Out of memory!!!' ] && return
    echo "neither the macro's output nor an answer for memory that ran out"
}
try pilot16 : check_pilot16 "${pilot[@]}"

# ---- sparrow ---------------------------------------------------------------

if [ "$runner" = pilot16 ]; then
    tag="3000.$$"
    pids=()
    for k in 1 2 3; do own sleep "$tag$k"; pids+=("$last_owned"); done
    for k in 1 2 3; do await_title "${pids[$((k-1))]}" "sleep $tag$k"; done
    for pid in "${pids[@]}"; do
        [ "$pid" -le 65535 ] ||
            not_checked "process $pid of this test has a pid past 16 bits, which sparrow's list cannot hold: it was not looked for"
    done
    # The pids of a list, as sparrow prints them.
    pids_of() { sed -E 's/^0*([0-9]+) .*/\1/' "$1" | sort; }

    # Its message, or the whole list: each process listed both before and
    # after the run (up to the 780 entries of the 16-bit list) is in it,
    # the test's own with their titles.
    # On standard error at most its note of the processes it could not
    # show (a host with pids past 16 bits, or more than 780 processes).
    check_sparrow() {
        if [ "$status" != 0 ] || { [ -s "$work/err" ] &&
            ! LC_ALL=C grep -qxE 'sparrow: ([0-9]+ process(es)? not shown|processes may be missing here): .*' "$work/err"; } ||
            [ "$(wc -l <"$work/err")" -gt 1 ]; then
            echo "not exit status 0 and nothing on standard error but sparrow's note"
            return
        fi
        if [ "$1" = 1 ] && [ "$(cat "$work/out")" = "Error in getting switchlist" ]; then
            return
        fi
        if [ ! -s "$work/out" ]; then
            echo "no list, without the message"
            return
        fi
        if LC_ALL=C grep -qvE '^[0-9]{5} .* $' "$work/out"; then
            echo "a line is not an entry"
            return
        fi
        "$BUILD/bin/sparrow" >"$work/after"
        local listed=999999 missing k
        [ "$(wc -l <"$work/out")" = 780 ] && listed=$(tail -1 "$work/out" | cut -d' ' -f1)
        for k in 1 2 3; do
            [ "${pids[$((k-1))]}" -gt "$((10#$listed))" ] || [ "${pids[$((k-1))]}" -gt 65535 ] && continue
            if [ -n "$emulated_title" ]; then  # its pid, then: no title is its own
                grep -q "^$(printf '%05d' "${pids[$((k-1))]}") " "$work/out" ||
                    { echo "process ${pids[$((k-1))]} is not listed"; return; }
                continue
            fi
            grep -qxF "$(printf '%05d' "${pids[$((k-1))]}") sleep $tag$k " "$work/out" ||
                { echo "process ${pids[$((k-1))]} is not listed as 'sleep $tag$k'"; return; }
        done
        missing=$(comm -12 <(pids_of "$work/before") <(pids_of "$work/after") |
            comm -23 - <(pids_of "$work/out") | awk -v last="$((10#$listed))" '$1 <= last' | paste -sd' ')
        [ -z "$missing" ] || echo "processes left out: $missing"
    }
    list_before() { "$BUILD/bin/sparrow" >"$work/before"; }
    try sparrow list_before check_sparrow "$BUILD/bin/sparrow"
fi
[ "$failed" = 0 ] || fail "a program failed under a failing heap (above)"
skip_where_emulated
exit 0
