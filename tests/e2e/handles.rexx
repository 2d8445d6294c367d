/* Handle-limit and process functions of one build, with the hard limit
   set to 4096 by the caller and no privilege to raise it. */
parse arg lib deadpid
call RxFuncAdd 'RXSETFH', lib, 'RXSETFH'
call RxFuncAdd 'RXKILLPROCESS', lib, 'RXKILLPROCESS'
if lib = 'wren32' then do
  call RxFuncAdd 'RXADDFH', lib, 'RXADDFH'
  call RxFuncAdd 'WRENTEST', lib, 'WRENTEST'
end

say 'setfh 40:' RXSETFH(40)
say 'setfh bad calls:' RXSETFH() RXSETFH(40, 40) RXSETFH('') RXSETFH(1) RXSETFH(0) RXSETFH('abc')
say 'setfh blanks:' RXSETFH('  12abc')
say 'setfh below open descriptors:' RXSETFH(2)
say 'setfh minus one:' RXSETFH(-1)
say 'setfh 65537:' RXSETFH(65537)
say 'setfh 65538:' RXSETFH(65538)
say 'setfh past the hard limit:' RXSETFH(5000)
say 'setfh 4096:' RXSETFH(4096)
say 'setfh 254 characters:' RXSETFH(copies('0', 251)'100')
say 'setfh 255 characters:' RXSETFH(copies('0', 252)'100')
if lib = 'wren32' then do
  say 'addfh 0:' RXADDFH(0)
  say 'addfh 5:' RXADDFH(5)
  say 'addfh bad calls:' RXADDFH() RXADDFH('') RXADDFH(-5) RXADDFH(1, 2)
  say 'addfh capped at the hard limit:' RXADDFH(100000)
  say 'addfh 0 again:' RXADDFH(0)
end
say 'kill bad calls:' RXKILLPROCESS() RXKILLPROCESS(1, 2) RXKILLPROCESS('')
say 'kill 0:' RXKILLPROCESS(0) RXKILLPROCESS('abc')
say 'kill minus one:' RXKILLPROCESS(-1)
/* 65536 is a valid pid for wren32, and not ours to end */
if lib = 'wren16' then say 'kill 65536:' RXKILLPROCESS(65536)
say 'kill 4294967295:' RXKILLPROCESS(4294967295)
say 'kill 4294967296:' RXKILLPROCESS(4294967296)
if deadpid \= '' then say 'kill a process that is gone:' RXKILLPROCESS(deadpid)
if lib = 'wren32' then do
  parse value linein('/proc/self/stat') with mypid .
  say 'wrentest is my pid:' (WRENTEST() = mypid) (WRENTEST(1, 2, 3) = mypid)
end
return 0
