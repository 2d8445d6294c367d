/* dump_vars.rexx file [pattern]: write this program's variables whose
   names begin with pattern (all of them without one) to file, leaving
   out the empty ones; then show how many were written.
     LD_LIBRARY_PATH=build/lib regina examples/dump_vars.rexx vars.lst customer. */
parse arg file pattern .
if file = '' then do
  say 'usage: dump_vars.rexx file [pattern]'
  exit 2
end
call RxFuncAdd 'REXXDUMP', 'heron16', 'REXXDUMP'
call report file, pattern
exit 0

report: procedure
  parse arg file, pattern
  customer.1 = 'Ada'; customer.2 = 'Grace'; customer.0 = 2
  order.1 = 'tea'; note = ''
  if pattern \= '' then n = REXXDUMP('-F:'file, '-NOZ', pattern)
  else n = REXXDUMP('-F:'file, '-NOZ')
  say n 'variables written to' file
  return
