#!/usr/bin/env bash
# tasklist_edges.sh LIB: the task list at its edges. A process that
# emptied its own argument range is listed as ps shows it ("[comm]",
# made terminal-safe), not hidden as a kernel thread would be, and one
# whose arguments are all empty as ps shows it too ("?"). With 201
# supplementary groups (NSpid far into /proc/self/status) the list is
# still made. At every handle limit a list is whole or refused with the
# message, never short or silently empty; sparrow with one descriptor to
# spare says so too. Under an emulator, which no program can make empty
# the command line the kernel shows, the rest is checked and the test
# ends as skipped.
[ "${1:-}" = wren16 ] && own_pid_namespace=1
source "$(dirname "$0")/lib.sh"
lib=$1

own sleep "1003.$$"; sleeper=$last_owned
await_title "$sleeper" "sleep 1003.$$"
# Under an emulator the kernel's argument range is the emulator's, which
# the program cannot reach: the emptied command line is not checked.
hidden=
if [ -n "$emulated_title" ]; then
    not_checked "under an emulator a program cannot empty the command line the kernel shows: the emptied process was not looked for"
else
    # A name of its own (a comm holds 15 bytes) with an escape sequence in it;
    # started as an unprivileged user where the test is root: any user may
    # empty its own argument range.
    name=$'\e[2J'"${work##*.}"
    as_user=()
    [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null &&
        as_user=(setpriv --reuid 65534 --regid 65534 --clear-groups)
    own "${as_user[@]}" env IDLE_EMPTY_ARGS=1 IDLE_NAME="$name" "$BUILD/bin/idle_process"
    hidden=$last_owned
    # (/proc files have no size: their text tells.)
    args_of() { tr -d '\0' <"/proc/$1/cmdline" 2>/dev/null; }
    for k in $(seq 200); do
        [ "$(cat "/proc/$hidden/comm" 2>/dev/null)" = "$name" ] && [ -z "$(args_of "$hidden")" ] &&
            break
        sleep 0.05
    done
    [ -n "$(args_of "$hidden")" ] && fail "the process did not empty its command line"
    kill -0 "$hidden" 2>/dev/null || fail "the process that empties its command line has gone"
    shown=$(LC_ALL=C.UTF-8 ps -ww -o args= -p "$hidden")
    [ "$shown" = "[?[2J${work##*.}]" ] || fail "ps shows the emptied process as '$shown'"
    expect_task_lists "tasklist $lib: an emptied command line" "$lib" "$shown" 2 "$hidden" "$shown"
fi

# Arguments all empty strings (execv of {"", ""}; an empty argv, which the
# kernel gives one empty argument) are shown as ps shows them, "?", on
# both supported releases: never an empty title, which no macro could
# match. Looked for by its pid, since any stranger may be titled so.
if [ -z "$emulated_title" ]; then
    own bash -c 'exec -a "" "$0" ""' "$BUILD/bin/idle_process"; blank=$last_owned
    for k in $(seq 200); do
        [ "$(od -An -c "/proc/$blank/cmdline" 2>/dev/null | tr -d ' ')" = '\0\0' ] && break
        sleep 0.05
    done
    [ "$(od -An -c "/proc/$blank/cmdline" | tr -d ' ')" = '\0\0' ] ||
        fail "the process never showed two empty arguments"
    [ "$(LC_ALL=C.UTF-8 ps -ww -o args= -p "$blank")" = "?" ] ||
        fail "ps shows empty arguments as '$(ps -ww -o args= -p "$blank")'"
    if [ "$lib" = wren16 ] && { [ "$blank" -gt 65535 ] || [ "$list16_room" -lt 2 ]; }; then
        not_checked "the 16-bit list cannot hold the process with empty arguments here (its pid $blank, room for $list16_room more entries): it was not looked for"
    else
        run_rexx "$work/out" "$work/err" "$SRC/tasklist.rexx" "$lib" "?"
        grep "^$blank " "$work/out" >"$work/mine"
        echo "$blank ?" >"$work/expected"
        expect_output "tasklist $lib: arguments all empty" "$work/mine" "$work/expected"
        if [ "$lib" = wren16 ]; then
            "$BUILD/bin/sparrow" 2>/dev/null | grep "^$(printf %05d "$blank") " >"$work/mine"
            printf '%05d ? \n' "$blank" >"$work/expected"
            expect_output "sparrow: arguments all empty" "$work/mine" "$work/expected"
        fi
    fi
fi

if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    run_wrapper=(setpriv --groups "$(seq -s, 1000000000 1000000200)")
    expect_task_lists "tasklist $lib with 201 groups" "$lib" "sleep 1003.$$" 2 \
        "$sleeper" "sleep 1003.$$"
    run_wrapper=()
else
    not_checked "not root: the list with 201 supplementary groups was not made"
fi

# Each whole list holds the sleeper, unless the 16-bit list cannot: full
# before it, or its pid past 16 bits. Then the lists are checked for
# the rest only.
known=$sleeper
if [ "$lib" = wren16 ] && { [ "$list16_room" -lt 4 ] || [ "$sleeper" -gt 65535 ]; }; then
    known=
    not_checked "the 16-bit list cannot hold the sleeper here (room for $list16_room more entries, its pid $sleeper): the lists at each handle limit were not looked for it"
fi
fixed_handle_limit
run_rexx "$work/out" "$work/err" "$SRC/tasklist_limits.rexx" "$lib" "$known"
refused=$(grep -c . "$work/err")
echo "refused: $refused" >"$work/expected"
expect_output "tasklist $lib at every handle limit" "$work/out" "$work/expected"
grep -vxF 'Error in getting switchlist' "$work/err" && fail "tasklist $lib: other messages"
[ "$refused" -gt 0 ] || fail "tasklist $lib: no limit was low enough to refuse the list"

if [ "$lib" = wren16 ]; then
    ( close_stray_fds; ulimit -n 4; exec "$BUILD/bin/sparrow" ) >"$work/sparrow" ||
        fail "sparrow at ulimit -n 4: exit $?"
    printf 'Error in getting switchlist\n' >"$work/expected"
    expect_output "sparrow at ulimit -n 4" "$work/sparrow" "$work/expected"

    # A /proc with hidepid=1 (systemd's ProtectProc=noaccess) lists every
    # pid but refuses other users' files with EPERM: an unprivileged
    # user's list holds its own processes, as ps's does, and is no failure.
    if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null &&
        unshare --mount --propagation private sh -c 'mount -t proc -o hidepid=1 proc /proc' 2>/dev/null; then
        unshare --mount --propagation private sh -c 'mount -t proc -o hidepid=1 proc /proc &&
            exec setpriv --reuid 65534 --regid 65534 --clear-groups "$@"' sh "$BUILD/bin/sparrow" \
            >"$work/sparrow" || fail "sparrow under hidepid=1: exit $?"
        # Under an emulator its title begins with the emulator's path, and
        # the field (60 bytes) cuts it.
        itself="$BUILD/bin/sparrow"
        [ -n "$emulated_title" ] && itself="${emulated_title%% *} $itself $itself"
        grep -E '^[0-9]{5} ' "$work/sparrow" | cut -c7- | grep -qxF "${itself:0:60} " ||
            fail "sparrow under hidepid=1 does not list itself: $(cat "$work/sparrow")"
        # The emptied process above is that user's too; root's are hidden.
        [ -z "$hidden" ] || grep -qxF "$(printf '%05d' "$hidden") $shown " "$work/sparrow" ||
            fail "sparrow under hidepid=1 does not list the user's other process: $(cat "$work/sparrow")"
    else
        not_checked "no private /proc with hidepid=1 here: sparrow under it was not run"
    fi
fi
exit 0
