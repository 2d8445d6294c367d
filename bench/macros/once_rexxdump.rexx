/* Registering heron16's REXXDUMP and dumping 10 variables once. */
call RxFuncAdd 'REXXDUMP', 'heron16', 'REXXDUMP'
call run
return 0
run: procedure
  do i = 1 to 9; v.i = 'value number' i; end
  call REXXDUMP '-NOH'
  /* One that did not register would have run as a command: fail. */
  if \datatype(result, 'W') then exit 9
  return
