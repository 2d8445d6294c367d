/* Bad-input sweep of one build: every function with 0 to 3 arguments,
   omitted and empty ones, long ones, signs, blanks, tabs, non-digits and
   numbers at and past 16 and 32 bits. Prints one line a call. The caller
   fixes the handle limits and starts the canaries that RXKILLPROCESS must
   not touch. */
parse arg lib
names = 'RXSETFH RXKILLPROCESS RXWILDCARD RXQUERYFILESYSTEM RXTASKLIST'
if lib = 'wren32' then names = names 'RXADDFH WRENTEST'
do i = 1 to words(names)
  call RxFuncAdd word(names, i), lib, word(names, i)
end
call RxFuncAdd 'REXXDUMP', 'heron16', 'REXXDUMP'

/* Numbers: label and text. */
n = 0
n = n + 1; t.n = 'empty';        v.n = ''
n = n + 1; t.n = 'blank';        v.n = ' '
n = n + 1; t.n = 'tab-7';        v.n = '09'x'7'
n = n + 1; t.n = 'newline-7';    v.n = '0a'x'7'
n = n + 1; t.n = 'abc';          v.n = 'abc'
n = n + 1; t.n = '0';            v.n = '0'
n = n + 1; t.n = '1';            v.n = '1'
n = n + 1; t.n = '2';            v.n = '2'
n = n + 1; t.n = '+50';          v.n = '+50'
n = n + 1; t.n = '-1';           v.n = '-1'
n = n + 1; t.n = '-2';           v.n = '-2'
n = n + 1; t.n = '12abc';        v.n = '  12abc'
n = n + 1; t.n = '65535';        v.n = '65535'
n = n + 1; t.n = '65536';        v.n = '65536'
n = n + 1; t.n = '65538';        v.n = '65538'
n = n + 1; t.n = '2147483648';   v.n = '2147483648'
n = n + 1; t.n = '-2147483648';  v.n = '-2147483648'
n = n + 1; t.n = '4294967294';   v.n = '4294967294'
n = n + 1; t.n = '4294967295';   v.n = '4294967295'
n = n + 1; t.n = '4294967296';   v.n = '4294967296'
n = n + 1; t.n = '4294967297';   v.n = '4294967297'
n = n + 1; t.n = '-4294967295';  v.n = '-4294967295'
n = n + 1; t.n = '20 nines';     v.n = copies('9', 20)
n = n + 1; t.n = '254 chars';    v.n = copies('0', 251)'100'
n = n + 1; t.n = '255 chars';    v.n = copies('0', 252)'100'
n = n + 1; t.n = '256 chars';    v.n = copies('0', 253)'100'
n = n + 1; t.n = '10000 zeros';  v.n = copies('0', 10000)
t.0 = n

/* RXKILLPROCESS only ever sees values that name no process: 0, the group
   and broadcast forms, and values too large for a pid. Its list is its
   own, so that no number of the table above can reach kill(2). */
k = 0
k = k + 1; kt.k = 'empty';        kv.k = ''
k = k + 1; kt.k = 'blank';        kv.k = ' '
k = k + 1; kt.k = 'abc';          kv.k = 'abc'
k = k + 1; kt.k = '0';            kv.k = '0'
k = k + 1; kt.k = '-0';           kv.k = '-0'
k = k + 1; kt.k = '-1';           kv.k = '-1'
k = k + 1; kt.k = '-2';           kv.k = '-2'
k = k + 1; kt.k = '2147483648';   kv.k = '2147483648'
k = k + 1; kt.k = '-2147483648';  kv.k = '-2147483648'
k = k + 1; kt.k = '4294967294';   kv.k = '4294967294'
k = k + 1; kt.k = '4294967295';   kv.k = '4294967295'
k = k + 1; kt.k = '4294967296';   kv.k = '4294967296'
k = k + 1; kt.k = '-4294967295';  kv.k = '-4294967295'
k = k + 1; kt.k = '20 nines';     kv.k = copies('9', 20)
k = k + 1; kt.k = '255 nines';    kv.k = copies('9', 255)
k = k + 1; kt.k = '10000 zeros';  kv.k = copies('0', 10000)
if lib = 'wren16' then do  /* refused before any call: too wide for 16 bits */
  k = k + 1; kt.k = '65536';      kv.k = '65536'
  k = k + 1; kt.k = '65538';      kv.k = '65538'
  k = k + 1; kt.k = '4294967297'; kv.k = '4294967297'
end
kt.0 = k

say 'RXSETFH() =' RXSETFH() ' (,) =' RXSETFH(, ) ' (40, 40, 40) =' RXSETFH(40, 40, 40)
if lib = 'wren32' then
  say 'RXADDFH() =' RXADDFH() ' (,) =' RXADDFH(, ) ' (1, 1, 1) =' RXADDFH(1, 1, 1)
do i = 1 to t.0
  say 'RXSETFH('t.i') =' RXSETFH(v.i)
  if lib = 'wren32' then say 'RXADDFH('t.i') =' RXADDFH(v.i)
end
do i = 1 to kt.0
  say 'RXKILLPROCESS('kt.i') =' RXKILLPROCESS(kv.i)
end
say 'RXKILLPROCESS() =' RXKILLPROCESS()
say 'RXKILLPROCESS(,) =' RXKILLPROCESS(, )
say 'RXKILLPROCESS(0, 0, 0) =' RXKILLPROCESS(0, 0, 0)

w.1 = 'readme.txt'; w.2 = '*.bak'
say 'RXWILDCARD() = ['RXWILDCARD()']'
say 'RXWILDCARD(1) = ['RXWILDCARD(w.1)']'
say 'RXWILDCARD(,) = ['RXWILDCARD(, )']'
say 'RXWILDCARD(,edit) = ['RXWILDCARD(, w.2)']'
say 'RXWILDCARD(name,) = ['RXWILDCARD(w.1, )']'
say 'RXWILDCARD(3) = ['RXWILDCARD(w.1, w.2, w.2)']'
say 'RXWILDCARD(NUL inside) = ['RXWILDCARD('read'||'00'x||'me.txt', w.2)']'
say 'RXWILDCARD(10000 name, x) = ['RXWILDCARD(copies('n', 10000), 'x')']'
say 'RXWILDCARD(10000 name, *) = ['RXWILDCARD(copies('n', 10000), '*')']'
say 'RXWILDCARD(name, 10000 edit) = ['length(RXWILDCARD('a', copies('?', 10000)))']'
say 'RXWILDCARD(255 result) =' length(RXWILDCARD('a', copies('x', 255)))
say 'RXWILDCARD(256 result) = ['RXWILDCARD('a', copies('x', 256))']'

d.1 = 'C:'; d.2 = 'c:'; d.3 = 'C'; d.4 = 'C:\'; d.5 = ''; d.6 = 'Z:'; d.7 = '1:'
d.8 = 'C'||'00'x; d.9 = copies('C:', 5000); d.10 = ' C:'; d.0 = 10
do i = 1 to d.0
  r = RXQUERYFILESYSTEM(d.i)
  say 'RXQUERYFILESYSTEM(#'i') =' (r \= '') length(r)
end
say 'RXQUERYFILESYSTEM() = ['RXQUERYFILESYSTEM()']'
say 'RXQUERYFILESYSTEM(C:, C:) = ['RXQUERYFILESYSTEM('C:', 'C:')']'
say 'RXQUERYFILESYSTEM(,) = ['RXQUERYFILESYSTEM(, )']'

say 'RXTASKLIST() agrees:' (RXTASKLIST() = entry.0)
say 'RXTASKLIST(1, , 3) agrees:' (RXTASKLIST(1, , copies('x', 10000)) = pid.0)
if lib = 'wren32' then do
  parse value linein('/proc/self/stat') with mypid .
  say 'WRENTEST(...) is my pid:' (WRENTEST() = mypid) (WRENTEST(, , ) = mypid) (WRENTEST(copies('x', 10000)) = mypid)
end

call dumps
return 0

dumps: procedure
  only = 'x'
  say 'REXXDUMP() =' REXXDUMP('-NOH')
  say 'REXXDUMP(omitted, empty) =' REXXDUMP(, '', '-NOH')
  say 'REXXDUMP(10000 pattern) =' REXXDUMP(copies('O', 10000), '-NOH')
  say 'REXXDUMP(10000 exclusion) =' REXXDUMP('-X:'copies('O', 10000), '-NOH')
  say 'REXXDUMP(NUL in pattern) =' REXXDUMP('ON'||'00'x||'Z', '-NOH')
  say 'REXXDUMP(10000 file name) =' REXXDUMP('-F:'copies('f', 10000))
  return
