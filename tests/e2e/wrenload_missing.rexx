/* WRENLOADFUNCS where wrenload is found and wren32 and heron16 are not:
   its answer, and whether WRENERRORTEXT says what that answer means. */
call RxFuncAdd 'WRENLOADFUNCS', 'wrenload', 'WRENLOADFUNCS'
r = WRENLOADFUNCS()
say 'load:' r
say 'text:' (WRENERRORTEXT(r) \== '')
exit 0
