/* regutil's SysDumpVariables on the same 100 variables, 1,000 times. */
call RxFuncAdd 'SysDumpVariables', 'regutil', 'SysDumpVariables'
/* A function that did not register would run as a command: stop. */
if SysDumpVariables() \= 0 then exit 9
call run
return 0
run: procedure
  do i = 1 to 98; v.i = 'value number' i; end
  do n = 1 to 1000
    call SysDumpVariables
  end
  return
