/* One of the writers of dump_append.sh: once every writer is ready (its
   standard input ends), appends ten dumps of the stem W. to FILE. The
   values are long (the longest as long as a value can be, shown eight
   times as long) and marked with TAG, every other one with tabs.
     dump_append.rexx FILE TAG */
parse arg file tag
call RxFuncAdd 'REXXDUMP', 'heron16', 'REXXDUMP'
do k = 1 to 24
  if k > 20 then n = word('30000 262048 45000 160000', k - 20)
  else n = 1500 + (k * 1733) // 9000
  if k // 2 = 0 then w.k = copies(tag || '09'x, n % 8)
  else w.k = copies(tag, n)
end
call lineout 'ready.'tag, 'ready'
call lineout 'ready.'tag
call linein
do 10
  r = REXXDUMP('W.', '-APP', '-F:'file)
  if r \= 24 then say 'the dump of' tag 'wrote' r 'lines'
end
exit 0
