/* What a user would run instead of RXTASKLIST: ps of the same processes
   (no kernel threads) into a stem, once; with the argument SHOW, the
   lines it set. PS_SELECT, where set, is ps's selection instead (in a
   pid namespace of its own no kernel thread is seen, and pid 2 is not
   the kernel's). */
parse arg show
select = value('PS_SELECT', , 'ENVIRONMENT')
if select = '' then select = '--ppid 2 -p 2 --deselect'
address system 'ps' select '-o pid=,args=' with output stem ps.
if ps.0 < 1 then exit 9
if show = 'SHOW' then do i = 1 to ps.0
  say ps.i
end
return 0
