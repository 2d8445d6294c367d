/* REXXDUMP under regina: each section runs in a procedure of its own, so
   the pool holds exactly the variables it sets. */
parse arg file
call RxFuncAdd 'REXXDUMP', 'heron16', 'REXXDUMP'
call defaults
call modes
call patterns
call many
call tofile file
return 0

defaults: procedure
  a = 12; t = 'a'||'09'x||'b'; nul = 'x'||'00'x||'y'; del = 'ff'x; d127 = '7f'x
  ff = '0c'x; e = ''; k = 'lower'; b.k = 'tail'
  say 'defaults:' REXXDUMP()
  return

modes: procedure
  t = 'a'||'09'x||'b'||'0d0a'x
  say 'dot:' REXXDUMP('-dot', 'T')
  say 'plain:' REXXDUMP('-NCX', 'T', '-NOH')
  return

patterns: procedure
  k = 'lower'; b.k = 'tail'; sys1 = 1; sys2 = 2; other = 3; e = ''
  say 'tail kept:' REXXDUMP('b.')
  say 'exclude:' REXXDUMP('-X:SYS', '-NOZ')
  say 'exclude all:' REXXDUMP('-X:')
  say 'pattern -NOHEADER:' REXXDUMP('-NOHEADER')
  return

many: procedure
  do i = 1 to 150; v.i = i; end
  drop i
  say 'many:' REXXDUMP('-NOH')
  return

tofile: procedure
  parse arg file
  x = 'first'
  say 'to file:' REXXDUMP('-F:'file)
  y = 'second'
  say 'appended:' REXXDUMP('-app', 'Y', '-f:'file)
  say 'unopenable:' REXXDUMP('-ERR', '-F:/nonexistent/dir/x.lst', 'X')
  return
