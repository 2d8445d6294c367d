/* One RXTASKLIST call; with the argument SHOW, the list it set, one line
   a process, "PID TITLE", for counting what it produced. */
parse arg show
call RxFuncAdd 'RXTASKLIST', 'wren32', 'RXTASKLIST'
/* A function that did not register would run as a command: stop. */
if RXTASKLIST() < 1 then exit 9
if show = 'SHOW' then do i = 1 to entry.0
  say pid.i entry.i
end
return 0
