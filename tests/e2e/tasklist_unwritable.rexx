/* RXTASKLIST where it cannot read the list, its message going where it
   cannot be written: the macro goes on and says what the call gave on
   its standard output.
     tasklist_unwritable.rexx LIB */
parse arg lib
call RxFuncAdd 'RxTaskList', lib, 'RXTASKLIST'
r = RxTaskList()
say 'after the list:' r symbol('ENTRY.0')
exit 0
