/* demo.rexx: each library of the suite at work. Run it under pilot16,
   which preloads the libraries, on Regina or on ooRexx; pilot16 takes
   the macro by a relative name, so run it in the top directory of the source tree:
     LD_LIBRARY_PATH=build/lib build/bin/pilot16 examples/demo.rexx -Lwren32,wren16,heron16
     LD_LIBRARY_PATH=build/lib:/opt/oorexx-5.3.0/lib PILOT16_INTERPRETER=oorexx build/bin/pilot16 examples/demo.rexx -Lwren32,wren16,heron16 */
names = 'RXSETFH RXADDFH RXKILLPROCESS WRENTEST RXWILDCARD RXQUERYFILESYSTEM RXTASKLIST'
do i = 1 to words(names)
  call Register word(names, i), 'wren32', word(names, i)
end
call Register 'TASKLIST16', 'wren16', 'RXTASKLIST'
call Register 'REXXDUMP', 'heron16', 'REXXDUMP'

say 'wren32: this is process' WRENTEST()
say 'wren32: handle limit' RXADDFH(0)
say 'wren32: readme.txt with *.bak gives' RXWILDCARD('readme.txt', '*.bak')
say 'wren32: drive C: is' RXQUERYFILESYSTEM('C:')
n = RXTASKLIST()
say 'wren32:' n 'tasks, the first few:'
do i = 1 to min(n, 3)
  say right(pid.i, 9) entry.i
end
call show16
call dump
return 0

show16: procedure
  n = TASKLIST16()
  say 'wren16:' n 'tasks with 16-bit pids, the last:' pid.n entry.n
  return

dump: procedure
  greeting = 'hello'; tabbed = 'a'||'09'x||'b'; empty = ''
  say 'heron16: the variables of a procedure:'
  call REXXDUMP
  return

/* Registers a function of a library, or ends the macro (exit status 1)
   naming the library that could not be loaded: without that check every
   call of the function would run as a shell command. 10 is Regina's
   answer for a name registered already. */
Register: procedure
  parse arg name, library, entry
  answer = RxFuncAdd(name, library, entry)
  if answer = 0 | answer = 10 then return
  parse source . . macro
  call lineout 'stderr', macro': cannot load' entry 'from library' library,
    '(RxFuncAdd answered' answer'): is lib'library'.so on the loader''s path',
    '(ldconfig, or LD_LIBRARY_PATH)?'
  exit 1
