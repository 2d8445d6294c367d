/* The task list and the dump in a host that loaded the interpreter with
   RTLD_LOCAL: both reach the calling macro's variables. */
parse arg lib
call RxFuncAdd 'RxTaskList', lib, 'RXTASKLIST'
call RxFuncAdd 'RexxDump', 'heron16', 'REXXDUMP'
n = RxTaskList()
say 'tasklist' (n > 0) (symbol('ENTRY.0') = 'VAR') (value('ENTRY.0') = n) (value('PID.0') = n)
call dump
exit 0

/* The task list's stems are not in its pool. */
dump: procedure
  marker = 'here'
  say 'dump' RexxDump('-NOH')
  return
