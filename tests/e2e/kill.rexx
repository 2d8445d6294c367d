/* Ends the process given, then tries the values that must end nothing:
   a thread of another process, and numbers that name no single process. */
parse arg lib target thread
call RxFuncAdd 'RXKILLPROCESS', lib, 'RXKILLPROCESS'
say 'target:' RXKILLPROCESS(target)
say 'thread:' RXKILLPROCESS(thread)
say 'bad values:' RXKILLPROCESS(0) RXKILLPROCESS(-1) RXKILLPROCESS(4294967295)
return 0
