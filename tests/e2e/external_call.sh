#!/usr/bin/env bash
# What PORTING.md tells a user porting .cmd files that call their
# siblings: with the routines' directory in REGINA_MACROS, a quoted
# lower-case name and an upper-case file name are found under every
# runner (ooRexx also finds them beside the caller), and a "#!" first line
# is passed over.
source "$(dirname "$0")/lib.sh"
mkdir "$work/macros"
cat >"$work/macros/main.cmd" <<'EOT'
#!/usr/bin/regina
/* calls routines in files of their own */
call 'helper'
say 'quoted:' result
call shout
say 'unquoted:' result
return 0
EOT
printf "/* helper */\nreturn 'lower'\n" >"$work/macros/helper.cmd"
printf "/* shout */\nreturn 'upper'\n" >"$work/macros/SHOUT.cmd"
export REGINA_MACROS=$work/macros
( cd "$work" && run_rexx "$work/out" "$work/err" "$work/macros/main.cmd" ) || fail "exit $?: $(cat "$work/err")"
printf 'quoted: lower\nunquoted: upper\n' >"$work/expected"
expect_output "external routines" "$work/out" "$work/expected"
[ -s "$work/err" ] && fail "standard error: $(cat "$work/err")"
exit 0
