/* 100,000 calls of regutil's SysQueryProcess('PID'): the same work as
   WRENTEST, the process id from the system. */
call RxFuncAdd 'SysQueryProcess', 'regutil', 'SysQueryProcess'
/* A function that did not register would run as a command: stop. */
if SysQueryProcess('PID') = '' then exit 9
do i = 1 to 100000
  r = SysQueryProcess('PID')
end
/* The last result: what each call produced. */
say r
return 0
