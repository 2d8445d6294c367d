/* RXTASKLIST, 20 times. */
call RxFuncAdd 'RXTASKLIST', 'wren32', 'RXTASKLIST'
/* A function that did not register would run as a command: stop. */
if RXTASKLIST() < 1 then exit 9
do i = 1 to 20
  n = RXTASKLIST()
end
return 0
