/* Calls RXTASKLIST at each handle limit from 4 to 64, the limit put back
   between the calls. Each call either lists the process given (a whole
   list) or answers 0 and sets nothing (the message is counted by the
   test); a short or silently empty list is reported. With no process
   given, a whole list is looked at for its stems only. */
parse arg lib known
call RxFuncAdd 'RXTASKLIST', lib, 'RXTASKLIST'
call RxFuncAdd 'RXSETFH', lib, 'RXSETFH'
usual = RXSETFH(1024) RXTASKLIST()   /* both loaded before the limits */
refused = 0
do limit = 4 to 64
  drop entry. pid.
  call RXSETFH limit
  n = RXTASKLIST()
  call RXSETFH 1024
  if n = 0 then do
    refused = refused + 1
    if symbol('ENTRY.0') = 'VAR' then say 'limit' limit': an empty list, ENTRY.0 =' entry.0
    iterate
  end
  if entry.0 \= n | pid.0 \= n then say 'limit' limit': ENTRY.0' entry.0 'and PID.0' pid.0 'for a list of' n
  if known = '' then iterate
  found = 0
  do i = 1 to n
    if pid.i = known then found = 1
  end
  if \found then say 'limit' limit': a list of' n 'without process' known
end
say 'refused:' refused
return 0
