/* ooRexx's own SysQueryProcess called once for the pid (built in: nothing
   to register): the same as once_wrentest.rexx. */
r = SysQueryProcess('PID')
if \datatype(r, 'W') then exit 9
return 0
