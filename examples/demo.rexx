/* demo.rexx: the utility functions at work. */
names = 'RXSETFH RXADDFH RXKILLPROCESS WRENTEST RXWILDCARD RXQUERYFILESYSTEM RXTASKLIST'
do i = 1 to words(names)
  call RxFuncAdd word(names, i), 'wren32', word(names, i)
end

say 'This is process' WRENTEST()
say 'Handle limit:' RXADDFH(0)
say 'readme.txt with *.bak gives' RXWILDCARD('readme.txt', '*.bak')
say 'Drive C: is' RXQUERYFILESYSTEM('C:')
n = RXTASKLIST()
say n 'tasks; the first few:'
do i = 1 to min(n, 5)
  say right(pid.i, 7) entry.i
end
return 0
