/* 100,000 calls of WRENTEST: the interpreter's own cost of an external call. */
call RxFuncAdd 'WRENTEST', 'wren32', 'WRENTEST'
do i = 1 to 100000
  r = WRENTEST()
end
return 0
