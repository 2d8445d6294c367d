/* Prints the entries of RXTASKLIST whose title starts with the marker
   given, and checks the counts; then shows that a second call does not
   clear the stems. */
parse arg lib marker
call RxFuncAdd 'RXTASKLIST', lib, 'RXTASKLIST'
n = RXTASKLIST()
say 'counts agree:' (n = entry.0) (n = pid.0) (n > 0)
last = 0
ordered = 1
do i = 1 to n
  if pid.i <= last then ordered = 0
  last = pid.i
  if left(entry.i, length(marker)) = marker then say pid.i entry.i
end
say 'ascending:' ordered
entry.99999 = 'untouched'
m = RXTASKLIST('a', 'b', 'c')
say 'second call:' (m = entry.0) entry.99999
return 0
