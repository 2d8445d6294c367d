/* One RXTASKLIST call. */
call RxFuncAdd 'RXTASKLIST', 'wren32', 'RXTASKLIST'
/* A function that did not register would run as a command: stop. */
if RXTASKLIST() < 1 then exit 9
return 0
