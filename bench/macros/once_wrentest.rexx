/* Registering wren32's WRENTEST and calling it once: what a short macro
   that uses the suite pays. */
call RxFuncAdd 'WRENTEST', 'wren32', 'WRENTEST'
r = WRENTEST()
/* A function that did not register would have run as a command: fail. */
if \datatype(r, 'W') then exit 9
return 0
