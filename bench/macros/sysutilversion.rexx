/* 100,000 calls of regutil's SysUtilVersion. */
call RxFuncAdd 'SysUtilVersion', 'regutil', 'SysUtilVersion'
do i = 1 to 100000
  r = SysUtilVersion()
end
return 0
