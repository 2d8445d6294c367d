/* What a user would run instead of RXTASKLIST: ps of the same processes
   (no kernel threads) into a stem, once; with the argument SHOW, the
   lines it set. */
parse arg show
address system 'ps --ppid 2 -p 2 --deselect -o pid=,args=' with output stem ps.
if ps.0 < 1 then exit 9
if show = 'SHOW' then do i = 1 to ps.0
  say ps.i
end
return 0
