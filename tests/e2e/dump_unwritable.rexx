/* REXXDUMP into a destination that refuses its writes part-way or at
   once. A dump of about 16 KB, to standard output or to the file named.
   The macro goes on after the dump and says so in after.lst, as its
   standard output may be the one that refuses.
     dump_unwritable.rexx [FILE] */
parse arg file
call RxFuncAdd 'REXXDUMP', 'heron16', 'REXXDUMP'
do i = 1 to 40
  v.i = copies('v', 400)
end
drop i
if file = '' then r = REXXDUMP('-NOH')
else r = REXXDUMP('-F:'file)
call lineout 'after.lst', 'after the dump:' r
call lineout 'after.lst'
exit 0
