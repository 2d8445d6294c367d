/* What pilot16 -Lwren32,wren16,heron16 does, done by the macro: register
   a function of each library and call it once. */
call RxFuncAdd 'WRENTEST', 'wren32', 'WRENTEST'
call RxFuncAdd 'RXWILDCARD', 'wren16', 'RXWILDCARD'
call RxFuncAdd 'REXXDUMP', 'heron16', 'REXXDUMP'
if WRENTEST() < 1 | RXWILDCARD('a.txt', '*.bak') \= 'a.bak' then exit 9
call REXXDUMP '-NOH', 'NOSUCH'
return 0
