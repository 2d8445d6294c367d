/* Registering regutil's SysDumpVariables and dumping the same 10
   variables once. */
call RxFuncAdd 'SysDumpVariables', 'regutil', 'SysDumpVariables'
call run
return 0
run: procedure
  do i = 1 to 9; v.i = 'value number' i; end
  call SysDumpVariables
  /* One that did not register would have run as a command: fail. */
  if \datatype(result, 'W') then exit 9
  return
