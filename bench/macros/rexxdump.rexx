/* REXXDUMP of 100 variables, 1,000 times, to standard output. */
call RxFuncAdd 'REXXDUMP', 'heron16', 'REXXDUMP'
/* A function that did not register would run as a command: stop. */
if REXXDUMP('-NOH', 'NOSUCH') \= 0 then exit 9
call run
return 0
run: procedure
  do i = 1 to 98; v.i = 'value number' i; end
  do n = 1 to 1000
    call REXXDUMP '-NOH'
  end
  return
