/* RXTASKLIST, 20 times. */
call RxFuncAdd 'RXTASKLIST', 'wren32', 'RXTASKLIST'
do i = 1 to 20
  n = RXTASKLIST()
end
return 0
