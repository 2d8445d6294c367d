/* dump_vars.rexx file [pattern]: write this program's variables whose
   names begin with pattern (all of them without one) to file, leaving
   out the empty ones; then show how many were written.
     LD_LIBRARY_PATH=build/lib regina examples/dump_vars.rexx vars.lst customer. */
parse arg file pattern .
if file = '' then do
  say 'usage: dump_vars.rexx file [pattern]'
  exit 2
end
call Register 'REXXDUMP', 'heron16', 'REXXDUMP'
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

/* Registers a function of a library, or ends the macro (exit status 1)
   naming the library that could not be loaded: without that check every
   call of the function would run as a shell command. 10 is Regina's
   answer for a name registered already. */
Register: procedure
  parse arg name, library, entry
  answer = RxFuncAdd(name, library, entry)
  if answer = 0 | answer = 10 then return
  parse source . . macro
  call lineout 'stderr', macro': cannot load' entry 'from library' library,
    '(RxFuncAdd answered' answer'): is lib'library'.so on the loader''s path',
    '(ldconfig, or LD_LIBRARY_PATH)?'
  exit 1
