/* Each library by its upper-case module name, as OS/2 macros write it,
   under function names never registered before (ooRexx's rxapi keeps
   registrations between processes: a name registered earlier could be
   served by whatever library it was registered to then). */
parse arg suffix
call try 'WREN16', 'RXWILDCARD', "RXWILDCARD('readme.txt', '*.bak')"
call try 'WREN32', 'RXWILDCARD', "RXWILDCARD('readme.txt', '*.bak')"
call try 'WREN32', 'WRENTEST', "WRENTEST() > 0"
call try 'HERON16', 'REXXDUMP', "REXXDUMP('-NOH', 'NO_SUCH_VARIABLE')"
/* ooRexx loads the library in RxFuncAdd, and answers 1 when it cannot. */
say 'WRENLOAD:' RxFuncAdd('WL'suffix, 'WRENLOAD', 'WRENDROPFUNCS')
return 0

try: procedure expose suffix
  parse arg module, entry, call
  alias = 'M'suffix'_'module'_'entry
  added = RxFuncAdd(alias, module, entry)
  interpret 'answer =' changestr(entry'(', call, alias'(')
  say module entry': added' added', answer' answer
  return
