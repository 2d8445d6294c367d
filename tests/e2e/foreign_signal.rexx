/* Appends one line with REXXDUMP to FILE, then says in after.lst that the
   macro went on, with the dump's result.
     foreign_signal.rexx FILE */
parse arg file
call RxFuncAdd 'REXXDUMP', 'heron16', 'REXXDUMP'
v = 'value'
r = REXXDUMP('V', '-APP', '-F:'file)
call lineout 'after.lst', 'after the dump:' r
call lineout 'after.lst'
exit 0
