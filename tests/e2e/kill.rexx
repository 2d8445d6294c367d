/* Ends the process given, then tries the values that must end nothing. */
parse arg lib target
call RxFuncAdd 'RXKILLPROCESS', lib, 'RXKILLPROCESS'
say 'target:' RXKILLPROCESS(target)
say 'bad values:' RXKILLPROCESS(0) RXKILLPROCESS(-1) RXKILLPROCESS(4294967295)
return 0
