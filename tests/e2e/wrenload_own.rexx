/* WRENLOADFUNCS finds RXSETFH already registered by the macro, from
   wren16, and WRENDROPFUNCS leaves it: wren16's answers 87 where wren32,
   which reads a line end before a number as white space, would set the
   limit. RXKILLPROCESS, registered by WRENLOADFUNCS, is dropped. */
call RxFuncAdd 'WRENLOADFUNCS', 'wrenload', 'WRENLOADFUNCS'
call RxFuncAdd 'WRENDROPFUNCS', 'wrenload', 'WRENDROPFUNCS'
call RxFuncAdd 'RXSETFH', 'wren16', 'RXSETFH'
say 'load and drop:' WRENLOADFUNCS() WRENDROPFUNCS()
say 'RXSETFH kept:' RxFuncQuery('RXSETFH') RXSETFH('0a'x'2000')
say 'RXKILLPROCESS dropped:' RxFuncQuery('RXKILLPROCESS')
return 0
