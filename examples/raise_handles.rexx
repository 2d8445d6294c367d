/* raise_handles.rexx [n]: raise this process's file-handle limit by n
   (256 when not given) and show the limit before and after. A REXX
   program that opens many files calls this first.
     LD_LIBRARY_PATH=build/lib regina examples/raise_handles.rexx 100 */
parse arg more .
if more = '' then more = 256
call Register 'RXADDFH', 'wren32', 'RXADDFH'
call Register 'RXSETFH', 'wren32', 'RXSETFH'

before = RXADDFH(0)
after = RXADDFH(more)
if after = 0 then do
  say 'cannot raise the handle limit by' more
  exit 1
end
say 'handle limit:' before '->' after
if after < before + more then say '(the hard limit stops it at' after')'
/* Or set it outright: RXSETFH answers 0, or the system's error number. */
rc = RXSETFH(after)
if rc \= 0 then say 'RXSETFH('after') failed with' rc
exit 0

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
