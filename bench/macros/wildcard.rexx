/* 100,000 calls of RXWILDCARD. */
call RxFuncAdd 'RXWILDCARD', 'wren32', 'RXWILDCARD'
do i = 1 to 100000
  r = RXWILDCARD('readme.txt', '*.bak')
end
return 0
