/* 100,000 calls of RXWILDCARD. */
call RxFuncAdd 'RXWILDCARD', 'wren32', 'RXWILDCARD'
/* A function that did not register would run as a command: stop. */
if RXWILDCARD('readme.txt', '*.bak') \= 'readme.bak' then exit 9
do i = 1 to 100000
  r = RXWILDCARD('readme.txt', '*.bak')
end
/* The last result: what each call produced. */
say r
return 0
