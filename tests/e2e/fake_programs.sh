#!/usr/bin/env bash
# sparrow and pilot16 linked against the fake services, for the answers a
# real machine cannot be made to give: an empty or failed list, a list
# larger than a 16-bit block, a heap that refuses.
source "$(dirname "$0")/lib.sh"
sparrow="$BUILD/bin/sparrow_fake"
pilot="$BUILD/bin/pilot16_fake"

# expect NAME EXIT COMMAND... < expected output
expect() {
    local name=$1 code=$2 status
    shift 2
    cat >"$work/expected"
    "$@" >"$work/out" 2>&1; status=$?
    [ "$status" = "$code" ] || fail "$name: exit code $status, expected $code"
    expect_output "$name" "$work/out" "$work/expected"
}

FAKE_SWITCHLIST='42:Editor|7:|65535:edge' expect "entries in block order, empty title" 0 "$sparrow" <<'EOT'
00042 Editor 
00007  
65535 edge 
EOT
# What the 16-bit list leaves out is said on standard error, after the
# list, in one line: pids above 65535, entries past the 780 it holds.
FAKE_SWITCHLIST='70000:wide|8:narrow' expect "16-bit pids only" 0 "$sparrow" <<'EOT'
00008 narrow 
sparrow: 1 process not shown: 1 with a pid above 65535, which the 16-bit list cannot hold
EOT
crowd="$(seq -s'|' -f '%g:p' 1 800)|70000:a|70001:b"
FAKE_SWITCHLIST=$crowd "$sparrow" >"$work/out" 2>"$work/err" || fail "a crowded list: exit $?"
[ "$(wc -l <"$work/out")" = 780 ] || fail "a crowded list: $(wc -l <"$work/out") lines, not 780"
echo 'sparrow: 22 processes not shown: 2 with a pid above 65535, which the 16-bit list cannot hold, and 20 past the 780 entries it holds' >"$work/expected"
expect_output "a crowded list: the note" "$work/err" "$work/expected"
expect "no list" 0 "$sparrow" <<'EOT'
Error in getting switchlist
EOT
FAKE_SWITCHLIST='3*' FAKE_ALLOC_FAIL_AFTER=0 expect "no block" 0 "$sparrow" <<'EOT'
Error in getting switchlist
EOT
FAKE_SWITCHLIST='1200*' "$sparrow" >"$work/out" 2>"$work/err" || fail "large list: exit $?"
[ "$(wc -l <"$work/out")" = 780 ] || fail "a 16-bit block holds 780 entries, sparrow printed $(wc -l <"$work/out")"
[ "$(tail -n 1 "$work/out")" = "00780 prog 780 " ] || fail "last line: $(tail -n 1 "$work/out")"
echo 'sparrow: 420 processes not shown: 420 past the 780 entries it holds' >"$work/expected"
expect_output "large list: the note" "$work/err" "$work/expected"
# A write that fails ends the output, not the program; the note follows.
FAKE_SWITCHLIST='1200*' "$sparrow" >/dev/full 2>"$work/err" || fail "unwritable output: exit $?"
expect_output "unwritable output: standard error" "$work/err" "$work/expected"

# pilot16: a parser that runs out of memory leaves every destination null,
# and the usage text follows; running out while joining is exit 1 (the
# parser takes 14 blocks: the template's copy and an item a token; the
# joined arguments are the 15th).
FAKE_ALLOC_FAIL_AFTER=1 "$pilot" ./m.rexx a b >"$work/out"; status=$?
[ "$status" = 0 ] || fail "parser out of memory: exit $status"
head -n 2 "$work/out" >"$work/head"
printf 'Error allocating memory in parsearg()\nusage:\n' >"$work/expected"
expect_output "parser out of memory" "$work/head" "$work/expected"
grep -q "^   $pilot <macro name>" "$work/out" || fail "usage without argument 0"
FAKE_ALLOC_FAIL_AFTER=14 expect "out of memory while joining" 1 "$pilot" ./m.rexx a b <<'EOT'
Out of memory!!!
EOT
expect "joined argument reaches the start" 0 "$pilot" ./m.rexx a "b c" <<'EOT'
REXXSAA ./m.rexx [a b c]
EOT

# A macro the interpreter could not start (-3): pilot16 says which, and
# whether it is missing or there but unreadable.
touch "$work/there.rexx"
there=$(realpath --relative-to=. "$work/there.rexx")
for macro in "$there" ./missing.rexx; do
    FAKE_START_VALUE=-3 "$pilot" "$macro" >/dev/null 2>"$work/err"; status=$?
    [ "$status" = 253 ] || fail "start failure: exit $status, expected 253"
    case $macro in
        ./missing.rexx) expected="REXXSAA: macro './missing.rexx' not found" ;;
        *) expected="REXXSAA: cannot read macro '$there'" ;;
    esac
    [ "$(cat "$work/err")" = "$expected" ] || fail "start failure: '$(cat "$work/err")'"
done

# An interpreter whose library does not load: said, exit 1, nothing run.
FAKE_NO_INTERPRETER=1 PILOT16_INTERPRETER=oorexx "$pilot" ./m.rexx >"$work/out" 2>"$work/err"; status=$?
[ "$status" = 1 ] || fail "no interpreter: exit $status, expected 1"
[ "$(cat "$work/err")" = "pilot16: cannot load the interpreter librexx.so.4: librexx.so.4: cannot open shared object file" ] ||
    fail "no interpreter: '$(cat "$work/err")'"
[ -s "$work/out" ] && fail "no interpreter: the macro ran"
exit 0
