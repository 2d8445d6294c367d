/* Calls with more arguments than a 16-bit count holds, made with
   INTERPRET: 65,537 to RXKILLPROCESS and RXSETFH (read in 16 bits, one),
   40,001 to REXXDUMP (read as a 16-bit signed count, none). An
   interpreter that cannot make such a call says so and why. */
parse arg lib target file
call RxFuncAdd 'RXKILLPROCESS', lib, 'RXKILLPROCESS'
call RxFuncAdd 'RXSETFH', lib, 'RXSETFH'
call RxFuncAdd 'REXXDUMP', 'heron16', 'REXXDUMP'
signal on syntax
extra = copies(", ''", 65536)
interpret 'kill = RXKILLPROCESS(target' extra')'
interpret 'setfh = RXSETFH(2000' extra')'
drop extra
V = 'seen'
interpret "dump = REXXDUMP('-F:'file, 'V'" copies(", ''", 39999)')'
say 'RXKILLPROCESS:' kill
say 'RXSETFH:' setfh
say 'REXXDUMP:' dump
return 0

syntax:
  say 'no such call here: error' rc errortext(rc)
  return 0
