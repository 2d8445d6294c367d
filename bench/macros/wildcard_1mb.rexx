/* One RXWILDCARD call on a name of 1 MB, made of dots to line up with:
   the case that took quadratic time. */
call RxFuncAdd 'RXWILDCARD', 'wren32', 'RXWILDCARD'
if RXWILDCARD('readme.txt', '*.bak') \= 'readme.bak' then exit 9
n = 524288
r = RXWILDCARD(copies('a.', n), copies('.', n))
return 0
