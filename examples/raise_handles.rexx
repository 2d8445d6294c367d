/* raise_handles.rexx [n]: raise this process's file-handle limit by n
   (256 when not given) and show the limit before and after. A REXX
   program that opens many files calls this first.
     LD_LIBRARY_PATH=build/lib regina examples/raise_handles.rexx 100 */
parse arg more .
if more = '' then more = 256
call RxFuncAdd 'RXADDFH', 'wren32', 'RXADDFH'
call RxFuncAdd 'RXSETFH', 'wren32', 'RXSETFH'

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
