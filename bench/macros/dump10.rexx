/* REXXDUMP of 10 variables (R, N, I, V.1 to V.6, RESULT), R times (the
   argument), to standard output: what one dump costs is what R adds. */
parse arg r
call RxFuncAdd 'REXXDUMP', 'heron16', 'REXXDUMP'
/* A function that did not register would run as a command: stop. */
if REXXDUMP('-NOH', 'NOSUCH') \= 0 then exit 9
call run r
return 0
run: procedure
  parse arg r
  do i = 1 to 6; v.i = 'value number' i; end
  result = 0
  do n = 1 to r
    call REXXDUMP '-NOH'
  end
  return
