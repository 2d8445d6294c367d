/* 100,000 calls of WRENTEST: the interpreter's own cost of an external call. */
call RxFuncAdd 'WRENTEST', 'wren32', 'WRENTEST'
/* A function that did not register would run as a command: stop. */
if \datatype(WRENTEST(), 'W') then exit 9
do i = 1 to 100000
  r = WRENTEST()
end
/* The last result: what each call produced. */
say r
return 0
