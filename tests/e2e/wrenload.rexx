/* wrenload: WRENLOADFUNCS registers wren32's seven functions,
   REXXDUMP and WRENERRORTEXT under their own names, WRENDROPFUNCS drops them; both answer 0,
   also when called once more than needed. ooRexx counts the loads of a
   process and drops a name with the last drop; and it keeps a function
   the process has called callable there, so RXKILLPROCESS is never
   called. */
call RxFuncAdd 'WRENLOADFUNCS', 'wrenload', 'WRENLOADFUNCS'
call RxFuncAdd 'WRENDROPFUNCS', 'wrenload', 'WRENDROPFUNCS'
names = 'RXSETFH RXADDFH RXKILLPROCESS WRENTEST RXWILDCARD RXQUERYFILESYSTEM RXTASKLIST REXXDUMP WRENERRORTEXT'
say 'before:' queried()
say 'load:' WRENLOADFUNCS()
say 'registered:' queried()
/* wren32's, not wren16's: a line end before a number is white space only
   to wren32. */
say 'RXSETFH:' RXSETFH('0a'x'2000') 'RXADDFH:' RXADDFH(0)
say 'WRENTEST:' (WRENTEST() > 0)
say 'RXWILDCARD:' RXWILDCARD('readme.txt', '*.bak')
say 'RXQUERYFILESYSTEM:' (RXQUERYFILESYSTEM('C:') \== '')
/* Before the task list: REXXDUMP looks at no more than 500 variables. */
probe_variable = 'seen'
say 'REXXDUMP:' REXXDUMP('-NOH', 'PROBE_')
n = RXTASKLIST()
say 'RXTASKLIST:' (n > 0 & pid.0 = n)
say 'WRENERRORTEXT:' WRENERRORTEXT(87)
say 'load again, with arguments:' WRENLOADFUNCS('any', 'thing')
say 'drop:' WRENDROPFUNCS()
say 'drop again:' WRENDROPFUNCS()
say 'RXKILLPROCESS after the drops:' RxFuncQuery('RXKILLPROCESS')
say 'drop once more:' WRENDROPFUNCS()
return 0

queried: procedure expose names
  answers = ''
  do i = 1 to words(names)
    answers = answers RxFuncQuery(word(names, i))
  end
  return strip(answers)
