/* Shows what pilot16 handed over: the argument count, the one argument,
   and whether wren32 was in the process before the macro registered it. */
loaded = 0
maps = '/proc/self/maps'   /* lines() sees no size in /proc: read to the end */
do forever
  line = linein(maps)
  if stream(maps, 'S') \= 'READY' then leave
  if pos('libwren32.so', line) > 0 then loaded = 1
end
say 'arguments:' arg() 'omitted:' arg(1, 'O')
say 'argument: ['arg(1)']'
say 'wren32 loaded:' loaded
/* The library list is read where it lies, not cut up: the process's
   command line still holds its commas. */
say 'commas in the command line:' countstr(',', linein('/proc/self/cmdline'))
return 7
