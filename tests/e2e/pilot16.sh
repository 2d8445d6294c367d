#!/usr/bin/env bash
# pilot16: usage text, the L switch anywhere, the joined argument, the
# libraries it preloads, and its exit codes.
source "$(dirname "$0")/lib.sh"
pilot="$BUILD/bin/pilot16"
export LD_LIBRARY_PATH=$(search_path)
# RUNNER=pilot16-oorexx: the same on ooRexx.
export PILOT16_INTERPRETER=regina
[ "$runner" = pilot16-oorexx ] && PILOT16_INTERPRETER=oorexx

# expect_run NAME EXPECTED-EXIT EXPECTED-OUTPUT-FILE COMMAND...
expect_run() {
    local name=$1 code=$2 expected=$3 status
    shift 3
    "$@" >"$work/out" 2>"$work/err"; status=$?
    [ "$status" = "$code" ] || fail "$name: exit code $status, expected $code"
    expect_output "$name" "$work/out" "$expected"
}

pilot16_usage "$pilot" >"$work/usage"
expect_run "no arguments" 0 "$work/usage" "$pilot"
expect_run "question mark" 0 "$work/usage" "$pilot" '?'
expect_run "switch and question mark" 0 "$work/usage" "$pilot" '/?'
expect_run "libraries but no macro load nothing" 0 "$work/usage" "$pilot" -Lnosuch
(cd "$BUILD/bin" && ./pilot16) >"$work/out"
pilot16_usage ./pilot16 >"$work/usage.rel"
expect_output "argument 0 in line 2" "$work/out" "$work/usage.rel"

# Relative: an argument that begins with "/" and names no file is a switch.
macro=$(realpath --relative-to=. "$SRC/args.rexx")
printf "error 2 loading DLL 'nosuch' (nosuch)\narguments: 1 omitted: 0\nargument: [a b c d]\nwren32 loaded: 1\ncommas in the command line: 1\n" \
    >"$work/joined"
expect_run "L at the end" 0 "$work/joined" "$pilot" "$macro" a "b c" -Lwren32,nosuch d
expect_run "L first" 0 "$work/joined" "$pilot" -Lwren32,nosuch "$macro" a "b c" d
expect_run "L between, slash form" 0 "$work/joined" "$pilot" "$macro" a /Lwren32,nosuch "b c" d
sed 's/line: 1$/line: 3/' "$work/joined" >"$work/joined3"
expect_run "a run of commas is one separator" 0 "$work/joined3" "$pilot" "$macro" a "b c" d /L,wren32,,nosuch
# The one empty argument pilot16 passes: Regina counts no argument,
# ooRexx one that is omitted.
given=0
[ "$PILOT16_INTERPRETER" = oorexx ] && given=1
printf "arguments: %s omitted: 1\nargument: []\nwren32 loaded: 0\ncommas in the command line: 0\n" "$given" >"$work/none"
expect_run "no macro arguments, lower-case l and other switches vanish" 0 "$work/none" \
    "$pilot" "$macro" -lwren32 -x /Q
printf "arguments: 1 omitted: 0\nargument: [1 2 3 4 5 6 7 8 9 10]\nwren32 loaded: 0\ncommas in the command line: 0\n" >"$work/ten"
expect_run "only ten arguments reach the macro" 0 "$work/ten" "$pilot" "$macro" 1 2 3 4 5 6 7 8 9 10 11 12
printf "arguments: 1 omitted: 0\nargument: [here]\nwren32 loaded: 0\ncommas in the command line: 0\n" >"$work/here"
(cd "$SRC" && "$pilot" args.rexx here) >"$work/out" || fail "bare macro name: exit $?"
expect_output "bare name in the current directory" "$work/out" "$work/here"

# An absolute path is the macro or an argument, not a switch: one that
# names an existing file (a directory too), and one with a further slash
# whether it names anything or not; /L is still the library list, and a
# slash before a name alone (/Q above) a switch.
printf "arguments: 1 omitted: 0\nargument: [%s %s x]\nwren32 loaded: 1\ncommas in the command line: 0\n" \
    "$work" "$work/nosuch" >"$work/absolute"
expect_run "an absolute path is an operand" 0 "$work/absolute" \
    "$pilot" "$SRC/args.rexx" "$work" /Lwren32 "$work/nosuch" x

# A library named by its path in the L switch is the one the macro's
# RxFuncAdd finds: with no search path, and with a search path that holds
# another file of that name.
mkdir -p "$work/modules" "$work/decoy"
cp "$BUILD/lib/libwren32.so" "$work/modules/"
echo "not a library" >"$work/decoy/libwren32.so"
printf "call RxFuncAdd 'WRENTEST', 'wren32', 'WRENTEST'\nsay WRENTEST() > 0\n" >"$work/preload.rexx"
rel=$(realpath --relative-to=. "$work")
for search in "" "$work/decoy"; do
    [ -n "$oorexx_lib" ] && search=${search:+$search:}$oorexx_lib
    out=$(LD_LIBRARY_PATH="$search" "$pilot" "$rel/preload.rexx" "-L$rel/modules/libwren32.so" 2>&1)
    [ "$out" = 1 ] || fail "preloaded by path, search path '$search': $out"
done

# More arguments than the parser can count: refused with a word, not read
# in part (a switch past them would be lost).
"$pilot" "$macro" $(seq 32767) -Lwren32 >"$work/out" 2>"$work/err"; status=$?
[ "$status" = 1 ] || fail "too many arguments: exit $status, expected 1"
grep -q "too many arguments (32769); at most 32766 are read" "$work/err" ||
    fail "too many arguments: $(cat "$work/err")"
[ -s "$work/out" ] && fail "too many arguments: the macro ran"

# The exit status is the start call's value: 0 whatever the macro
# returns, minus the error number (as a byte) for a syntax error, the same
# under both interpreters.
printf 'exit 5\n' >"$work/exit5.rexx"
printf 'say "unterminated\n' >"$work/error6.rexx"
printf 'x = (1 + 2\n' >"$work/error36.rexx"
for case in exit5:0 error6:250 error36:220; do
    "$pilot" "$rel/${case%:*}.rexx" >/dev/null 2>&1; status=$?
    [ "$status" = "${case#*:}" ] || fail "${case%:*}: exit $status, expected ${case#*:}"
done
# A macro's commands run in the system's shell, whatever the file's name
# (Regina would name the environment after its extension, which no
# handler has): their output in its place among the macro's own, rc the
# exit status of one that fails and the shell's 127 for one not found.
# The environment is the one the interpreter gives a macro run directly.
printf "%s\n" "say 'before'" "'echo from the shell'" "say 'rc' rc" "'exit 3'" "say 'rc' rc" \
    "'nosuch-command-of-the-test'" "say 'rc' rc" "say address()" >"$work/commands"
environment=SYSTEM
[ "$PILOT16_INTERPRETER" = oorexx ] && environment=sh
printf "before\nfrom the shell\nrc 0\nrc 3\nrc 127\n%s\n" "$environment" >"$work/commands.expected"
for name in commands.rexx commands.cmd commands; do
    [ "$name" = commands ] || cp "$work/commands" "$work/$name"
    expect_run "commands in $name" 0 "$work/commands.expected" "$pilot" "$rel/$name"
    grep -q "nosuch-command-of-the-test: not found" "$work/err" ||
        fail "commands in $name: no word from the shell: $(cat "$work/err")"
done

# A missing macro: 253 and a message, named by a relative or an absolute
# path; a directory is no macro either (Regina ran one named by its path
# as an empty macro).
mkdir "$work/folder.rexx"
for missing in "$rel/missing.rexx" "$work/missing.rexx" "$work/nosuch/missing.rexx" \
               "$rel/folder.rexx" "$work/folder.rexx" "$work"; do
    "$pilot" "$missing" >"$work/out" 2>"$work/err"; status=$?
    [ "$status" = 253 ] || fail "missing macro $missing: exit $status, expected 253 (-3)"
    grep -qF "REXXSAA: macro '$missing' not found" "$work/err" ||
        fail "missing macro $missing: $(cat "$work/err")"
    [ -s "$work/out" ] && fail "missing macro $missing: $(cat "$work/out")"
done

# A bare name is the interpreter's to look for, and Regina finds a macro
# of that name on REGINA_MACROS: a directory of that name here hides none.
# (ooRexx takes such a directory for its find, and answers not found.)
if [ "$PILOT16_INTERPRETER" = regina ]; then
    mkdir -p "$work/beside/tool" "$work/macros"
    printf "say 'tool ran'\n" >"$work/macros/tool"
    (cd "$work/beside" && REGINA_MACROS=$work/macros "$pilot" tool) >"$work/out" 2>"$work/err" ||
        fail "a bare name beside a directory of that name: exit $?: $(cat "$work/err")"
    [ "$(cat "$work/out")" = "tool ran" ] || fail "a bare name beside a directory of that name: $(cat "$work/out")"
fi

# Standard output past the file-size limit: the report of a library that
# did not load cannot be written, and pilot16 goes on (it is not killed by
# SIGXFSZ) and runs the macro.
printf 'return 0\n' >"$work/quiet.rexx"
prlimit --fsize=0:unlimited "$pilot" "$(realpath --relative-to=. "$work/quiet.rexx")" -Lnosuch \
    >"$work/limited" 2>"$work/err"; status=$?
[ "$status" = 0 ] || fail "stdout past the file-size limit: exit $status, expected 0"

# A library that loads but is no interpreter: said so, exit 1, the macro
# never reported missing.
printf 'say "ran"\n' >"$work/fine.rexx"
for lib in libc.so.6 "$BUILD/lib/libwren32.so"; do
    PILOT16_INTERPRETER=$lib "$pilot" "$(realpath --relative-to=. "$work/fine.rexx")" \
        >"$work/out" 2>"$work/err"; status=$?
    [ "$status" = 1 ] || fail "interpreter $lib: exit $status, expected 1"
    [ "$(cat "$work/err")" = "pilot16: cannot load the interpreter $lib: $lib has no RexxStart: it is no REXX interpreter" ] ||
        fail "interpreter $lib: $(cat "$work/err")"
    [ -s "$work/out" ] && fail "interpreter $lib: the macro ran"
done
exit 0
