/* Registering wren16's RXWILDCARD and calling it once. */
call RxFuncAdd 'RXWILDCARD', 'wren16', 'RXWILDCARD'
if RXWILDCARD('a.txt', '*.bak') \= 'a.bak' then exit 9
return 0
