/* Registering regutil's SysQueryProcess and calling it once for the pid:
   the same as once_wrentest.rexx. */
call RxFuncAdd 'SysQueryProcess', 'regutil', 'SysQueryProcess'
r = SysQueryProcess('PID')
/* A function that did not register would have run as a command: fail. */
if \datatype(r, 'W') then exit 9
return 0
