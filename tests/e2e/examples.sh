#!/usr/bin/env bash
# Every example macro, run as a user would run it (regina ./m.rexx, or
# with RUNNER=oorexx ooRexx's rexx m.rexx), so that none rots; the demo
# under pilot16 on the same interpreter. EXAMPLES may name another copy of
# them (an installed one).
source "$(dirname "$0")/lib.sh"
examples=${EXAMPLES:-$SRC/../../examples}
interpreter=(regina)
export PILOT16_INTERPRETER=regina
if [ "$runner" = oorexx ]; then
    interpreter=("$OOREXX")
    PILOT16_INTERPRETER=oorexx
fi
rexx() { ( close_stray_fds; exec "${interpreter[@]}" "$@" ); }
LD_LIBRARY_PATH=${LIBDIR:-$BUILD/lib}${oorexx_lib:+:$oorexx_lib}
export LD_LIBRARY_PATH

# raise_handles: from a known limit, by 100.
out=$( ulimit -Sn 1024; ulimit -Hn 4096; rexx "$examples/raise_handles.rexx" 100 )
[ "$out" = "handle limit: 1024 -> 1124" ] || fail "raise_handles: $out"

# drives: C: and a letter mapped to /dev/shm (a tmpfs on most hosts).
out=$(OS2_DRIVES="T:=/dev/shm" rexx "$examples/drives.rexx")
[ "$out" = "C: $(fs_type /)"$'\n'"T: $(fs_type /dev/shm)" ] || fail "drives: $out"

# dump_vars: a filtered dump into a file.
out=$(rexx "$examples/dump_vars.rexx" "$work/vars.lst" customer.)
[ "$out" = "3 variables written to $work/vars.lst" ] || fail "dump_vars: $out"
printf 'CUSTOMER.0 = "2"\nCUSTOMER.1 = "Ada"\nCUSTOMER.2 = "Grace"\n' >"$work/vars.expected"
sort "$work/vars.lst" | diff -u "$work/vars.expected" - >&2 || fail "dump_vars: file differs"

# rename_wildcard: *.txt to *.bak, a name with a quote among them.
mkdir "$work/files"
touch "$work/files/a.txt" "$work/files/it's.txt" "$work/files/c.doc"
rexx "$examples/rename_wildcard.rexx" "$work/files" '*.txt' '*.bak' do >"$work/rename.out"
grep -qx '2 renamed' "$work/rename.out" || fail "rename_wildcard: $(cat "$work/rename.out")"
[ "$(cd "$work/files" && ls | sort | tr '\n' ' ')" = "a.bak c.doc it's.bak " ] \
    || fail "rename_wildcard left: $(ls "$work/files")"

# end_by_title: ends the process this test started, and only that one.
title="sleep 1000.$$3"
own sleep "1000.$$3"; sleeper=$last_owned
await_title "$sleeper" "$title"
if [ -z "$emulated_title" ]; then  # else no title is this one's alone
    out=$(rexx "$examples/end_by_title.rexx" "$title")
    [ "$out" = "ended $sleeper $title" ] || fail "end_by_title: $out"
    wait "$sleeper"; status=$?
    [ "$status" = 143 ] || fail "end_by_title: the process ended with $status"
    out=$(rexx "$examples/end_by_title.rexx" "$title")
    [ "$out" = "no process titled $title" ] || fail "end_by_title again: $out"
fi

# The demo of the README, under pilot16.
( cd "$examples" && "${PILOT:-$BUILD/bin/pilot16}" demo.rexx -Lwren32,wren16,heron16 ) >"$work/demo.out" \
    || fail "demo: exit $?"
grep -q '^REXXDUMP complete, total variables = 3$' "$work/demo.out" || fail "demo: $(cat "$work/demo.out")"
# Where the loader finds no library of the suite, every example stops at
# once with exit status 1 and a message naming the library it could not
# load, rather than running each function call as a shell command.
if ldconfig -p 2>/dev/null | grep -q 'libwren32\.so\|libheron16\.so'; then
    not_checked "the loader finds libraries of the suite installed: the examples without their libraries not tried"
else
    mkdir "$work/nolib"
    tried=
    while read -r macro library args; do
        tried+=" $macro"
        # shellcheck disable=SC2086 # the arguments are words
        ( cd "$work" && LD_LIBRARY_PATH=$work/nolib${oorexx_lib:+:$oorexx_lib} \
              rexx "$examples/$macro" $args ) >"$work/nolib.out" 2>"$work/nolib.err"
        status=$?
        [ "$status" = 1 ] || fail "$macro without its libraries: exit $status: $(cat "$work/nolib.out" "$work/nolib.err")"
        [ -s "$work/nolib.out" ] && fail "$macro without its libraries wrote: $(cat "$work/nolib.out")"
        grep -q "cannot load .* from library $library " "$work/nolib.err" ||
            fail "$macro without its libraries: $(cat "$work/nolib.err")"
    done <<'EOT'
demo.rexx wren32
drives.rexx wren32
dump_vars.rexx heron16 vars.lst
end_by_title.rexx wren32 nothing
raise_handles.rexx wren32
rename_wildcard.rexx wren32 . *.txt *.bak
EOT
    for macro in "$examples"/*.rexx; do
        [[ " $tried " == *" $(basename "$macro") "* ]] || fail "$(basename "$macro"): not tried without its libraries"
    done
fi
skip_where_emulated
exit 0
