/* Every function of wren32, wren16 and heron16, many times, each answer
   checked; returns "ok" or the first wrong answer. The argument: the
   process id and the file-system type of the root directory. */
parse arg pid fstype
/* The first calls of all threads come together. */
call RxFuncAdd 'WRENTEST', 'wren32', 'WRENTEST'
if WRENTEST() \= pid then return 'WRENTEST' WRENTEST()
call RxFuncAdd 'REXXDUMP', 'heron16', 'REXXDUMP'
names = 'RXSETFH RXADDFH RXKILLPROCESS WRENTEST RXWILDCARD RXQUERYFILESYSTEM RXTASKLIST'
do i = 1 to words(names)
  call RxFuncAdd word(names, i), 'wren32', word(names, i)
end
/* The 16-bit build under names of its own. */
do i = 1 to words(names)
  name = word(names, i)
  if name = 'RXADDFH' | name = 'WRENTEST' then iterate
  call RxFuncAdd name'16', 'wren16', name
end
do round = 1 to 50
  if WRENTEST() \= pid then return 'WRENTEST' WRENTEST()
  if RXWILDCARD('readme.txt', '*.bak') \= 'readme.bak' then return 'RXWILDCARD'
  if RXWILDCARD16('file.txt', '*E.TMP') \= 'filE.TMP' then return 'RXWILDCARD16'
  if RXQUERYFILESYSTEM('C:') \= fstype then return 'RXQUERYFILESYSTEM' RXQUERYFILESYSTEM('C:')
  if RXQUERYFILESYSTEM16('c:') \= fstype then return 'RXQUERYFILESYSTEM16'
  if RXKILLPROCESS(0) \= 303 | RXKILLPROCESS16(-1) \= 303 then return 'RXKILLPROCESS'
  if RXSETFH(4096) \= 0 | RXSETFH16(4096) \= 0 then return 'RXSETFH'
  total = RXADDFH(1)
  if \datatype(total, 'W') | total < 4097 then return 'RXADDFH' total
  if RXADDFH(0) < 4096 then return 'RXADDFH(0)'
  if round // 10 = 0 then do
    n = RXTASKLIST()
    if n < 1 | pid.0 \= n | entry.0 \= n then return 'RXTASKLIST' n
    n = RXTASKLIST16()
    if n < 1 then return 'RXTASKLIST16' n
    if REXXDUMP('-F:/dev/null') < 1 then return 'REXXDUMP'
  end
end
return 'ok'
