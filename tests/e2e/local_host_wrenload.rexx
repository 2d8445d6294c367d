/* WRENLOADFUNCS twice and WRENDROPFUNCS once in a host that loaded the
   interpreter with RTLD_LOCAL: the drop undoes every registration the
   loads made (ooRexx counts the second as one more), so RXSETFH is gone
   after it, as it is when the interpreter runs the macro itself. */
call RxFuncAdd 'WRENLOADFUNCS', 'wrenload', 'WRENLOADFUNCS'
call RxFuncAdd 'WRENDROPFUNCS', 'wrenload', 'WRENDROPFUNCS'
say 'load' WRENLOADFUNCS() WRENLOADFUNCS() 'drop' WRENDROPFUNCS()
say 'RXSETFH registered:' (RxFuncQuery('RXSETFH') = 0)
exit 0
