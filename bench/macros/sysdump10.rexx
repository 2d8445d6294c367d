/* regutil's SysDumpVariables on the same 10 variables, R times. */
parse arg r
call RxFuncAdd 'SysDumpVariables', 'regutil', 'SysDumpVariables'
/* A function that did not register would run as a command: stop. */
if SysDumpVariables() \= 0 then exit 9
call run r
return 0
run: procedure
  parse arg r
  do i = 1 to 6; v.i = 'value number' i; end
  result = 0
  do n = 1 to r
    call SysDumpVariables
  end
  return
