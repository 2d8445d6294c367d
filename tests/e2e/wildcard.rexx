/* RXWILDCARD and RXQUERYFILESYSTEM of one build under regina. */
parse arg lib root
call RxFuncAdd 'RXWILDCARD', lib, 'RXWILDCARD'
call RxFuncAdd 'RXQUERYFILESYSTEM', lib, 'RXQUERYFILESYSTEM'
cases = 'readme.txt *.bak|file.txt *E.TMP|readme.txt new.*|readme.txt ??.*|',
        'ReadMe.TXT *.*|a.b.c *.*.X|readme *.bak|abc ?X?|ab.c ????'
do while cases <> ''
  parse var cases source edit '|' cases
  source = strip(source); edit = strip(edit)
  r = RXWILDCARD(source, edit)
  say source 'with' edit '=' r '('length(r)')'
end
say 'one argument: ['RXWILDCARD('readme.txt')']'
say 'three arguments: ['RXWILDCARD('a', 'b', 'c')']'
say 'omitted source: ['RXWILDCARD(, '*.bak')']'
say '255 characters: ' length(RXWILDCARD(copies('n', 251)'.txt', '*.*'))
say '256 characters: ['RXWILDCARD(copies('n', 252)'.txt', '*.*')']'
say 'drive C is root:' (RXQUERYFILESYSTEM('C:') = root) (RXQUERYFILESYSTEM('c:') = root)
say 'drive T:' RXQUERYFILESYSTEM('T:')
say 'bad drives: ['RXQUERYFILESYSTEM('C')']['RXQUERYFILESYSTEM('C:\')']['RXQUERYFILESYSTEM()']['RXQUERYFILESYSTEM('C:', 'C:')']['RXQUERYFILESYSTEM('Q:')']'
return 0
