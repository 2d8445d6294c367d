/* 100,000 calls of regutil's SysUtilVersion. */
call RxFuncAdd 'SysUtilVersion', 'regutil', 'SysUtilVersion'
/* A function that did not register would run as a command: stop. */
if SysUtilVersion() = '' then exit 9
do i = 1 to 100000
  r = SysUtilVersion()
end
return 0
