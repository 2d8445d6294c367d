/* One case of failmalloc.sh: an exported function called through FAILCALL
   with the heap refusing its 1st allocation, then its 2nd, and so on until
   a call makes no more, each answer checked against what the function
   must answer when memory runs out. A call before the loop makes the
   one-time caches unarmed; a second one, unarmed too, is the reference.
   Prints "case CALL" first, "FAIL LIB CALL N=n: what" for each wrong
   answer and a last line "done LIB CASE: k allocations".
   FROM, the first N tried, lets the caller go on past a call that ended
   the interpreter.
     failmalloc.rexx LIB CASE FROM ARGS... */
parse arg lib case from args
call RxFuncAdd 'FAILCALL', 'failmalloc', 'FAILCALL'
call RxFuncAdd 'FAILSTATE', 'failmalloc', 'FAILSTATE'
call RxFuncAdd 'FAILFILE', 'failmalloc', 'FAILFILE'
call RxFuncAdd 'FAILPENDING', 'failmalloc', 'FAILPENDING'
if lib \= 'heron16' then do
  call RxFuncAdd 'RXSETFH', lib, 'RXSETFH'
  call RxFuncAdd 'RXTASKLIST', lib, 'RXTASKLIST'
end
nl = '0a'x
memoryMessage = '***REXXDUMP: Memory allocation error, no value received'nl
prep = ''
select
  when case = 'setfh' then do
    parse var args limit
    fn = 'RXSETFH'; expr = "FAILCALL(n, lib, fn, limit)"; check = 'CheckSetFH'
    shown = fn'('limit')'
  end
  when case = 'addfh' then do
    parse var args limit
    fn = 'RXADDFH'; expr = "FAILCALL(n, lib, fn, 10)"; check = 'CheckAddFH'
    shown = fn'(10)'
    prep = 'call RXSETFH limit'
  end
  when case = 'wrentest' then do
    fn = 'WRENTEST'; expr = "FAILCALL(n, lib, fn)"; check = 'CheckWrenTest'
    shown = fn'()'
  end
  when case = 'wrentestcold' then do
    /* The first call in a thread makes its thread's blocks: no warm-up,
       and what it keeps lives as long as the thread (no leak is looked
       for). One armed call a process; "next N" asks for another process. */
    fn = 'WRENTEST'; n = from
    say 'case' fn'(), the first call in its thread'
    r = FAILCALL(n, lib, fn)
    hit = FAILSTATE('HIT'); out = FAILSTATE('OUT'); err = FAILSTATE('ERR')
    ref = FAILCALL(0, lib, fn)
    why = CheckWrenTest()
    if why \= '' then
      say 'FAIL' lib fn'(), the first call in its thread, N='n':' why '(result "'r'", stdout "'Shown(out)'")'
    if hit then say 'next' n + 1
    else say 'done' lib case':' n - 1 'allocations'
    exit 0
  end
  when case = 'kill' then do
    /* Stopped processes of the test: a signal stays pending on them, where
       it is seen as soon as it is sent. The first two take the unarmed
       calls, the third the armed ones. */
    parse var args victim1 victim2 target
    fn = 'RXKILLPROCESS'; expr = "FAILCALL(n, lib, fn, aim)"; check = 'CheckKill'
    shown = fn'(pid of a process)'
    prep = 'aim = word(victim1 victim2 target, min(calls, 3))'
  end
  when case = 'killthread' then do
    /* The second thread of a stopped process of the test. */
    parse var args process thread
    fn = 'RXKILLPROCESS'; expr = "FAILCALL(n, lib, fn, thread)"; check = 'CheckKillThread'
    shown = fn'(id of a second thread)'
  end
  when case = 'wildsource' then do
    /* An argument of 256 characters and more is copied to the heap. */
    fn = 'RXWILDCARD'; expr = "FAILCALL(n, lib, fn, copies('a', 300), 'new?')"
    check = 'CheckSameOrEmpty'; shown = fn"(300 a's, 'new?')"
  end
  when case = 'wildedit' then do
    fn = 'RXWILDCARD'; expr = "FAILCALL(n, lib, fn, 'ab.c', copies('?', 300))"
    check = 'CheckSameOrEmpty'; shown = fn"('ab.c', 300 ?'s)"
  end
  when case = 'queryfs' then do
    parse var args drive
    fn = 'RXQUERYFILESYSTEM'; expr = "FAILCALL(n, lib, fn, drive)"; check = 'CheckSameOrEmpty'
    shown = fn"('"drive"')"
  end
  when case = 'tasklist' then do
    /* The pids of processes of the test, titled "sleep TAG1", "sleep TAG2"... */
    parse var args tag own
    fn = 'RXTASKLIST'; expr = "FAILCALL(n, lib, fn)"; check = 'CheckTaskList'
    shown = fn'()'
    prep = 'call ListBefore'
  end
  when case = 'dumpfile' then do
    parse var args file
    call Variables
    fn = 'REXXDUMP'; expr = "FAILCALL(n, lib, fn, '-F:'file, 'V.', '-X:V.1', '-NOZ')"
    shown = fn"('-F:"file"', 'V.', '-X:V.1', '-NOZ')"
    check = 'CheckDumpFile'; earlier = ''
  end
  when case = 'dumpappend' then do
    parse var args file
    call Variables
    fn = 'REXXDUMP'; expr = "FAILCALL(n, lib, fn, '-APP', 'V.2', '-F:'file)"
    shown = fn"('-APP', 'V.2', '-F:"file"'), on a file with a line"
    check = 'CheckDumpFile'; earlier = 'earlier line'nl
    prep = 'call FAILFILE file, earlier'
  end
  when case = 'dumpout' then do
    call Variables
    fn = 'REXXDUMP'; expr = "FAILCALL(n, lib, fn, '-DOT', 'V.')"; check = 'CheckDumpOut'
    shown = fn"('-DOT', 'V.')"
  end
  otherwise
    say 'FAIL' lib case': no such case'
    exit 1
end

say 'case' shown

/* The warm-up, then the reference. */
n = 0
do calls = 1 to 2
  interpret prep
  interpret 'r =' expr
  if calls = 1 then first = FAILSTATE('COUNT')
end
ref = r
allocations = FAILSTATE('COUNT')
call Check
do n = from by 1
  calls = calls + 1
  interpret prep
  interpret 'r =' expr
  /* A block kept by a refused call may be a cache made the first time a
     path runs; a leak loses one each time: the same call again tells. */
  if FAILSTATE('HIT') & FAILSTATE('LEAKED') > 0 then do
    interpret prep
    interpret 'r =' expr
  end
  call Check
  if \hit then leave
end
say 'done' lib case':' allocations 'allocations (the first call' first')'
exit 0

/* The checks every call gets, and the case's own. */
Check:
  hit = FAILSTATE('HIT')
  out = FAILSTATE('OUT')
  err = FAILSTATE('ERR')
  why = ''
  if FAILSTATE('OVERFLOW') then why = '; too many blocks to follow'
  else if FAILSTATE('LEAKED') > 0 then
    why = ';' FAILSTATE('LEAKED') 'block(s) not freed, of' FAILSTATE('LEAKS') 'bytes'
  interpret 'reason =' check'()'
  if reason \= '' then why = why';' reason
  if n > 0 & \hit & FAILSTATE('COUNT') >= n then why = why'; no refusal at allocation' n
  /* The pool is reached through the uncounted entry, or the interpreter's
     allocations would be taken for the function's. */
  if n = 0 & wordpos(fn, 'RXTASKLIST REXXDUMP') > 0 & FAILSTATE('POOL') = 0 then
    why = why'; the pool was reached past the wrapper'
  why = substr(why, 3)
  if why \= '' then
    say 'FAIL' lib shown 'N='n':' why '(result "'r'", stdout "'Shown(out)'", stderr "'Shown(err)'")'
  return

/* Line ends as \n, so that a message stays one line. */
Shown: procedure
  parse arg text
  text = changestr('0a'x, text, '\n')
  return text

Quiet:
  if out \= '' | err \= '' then return 'wrote to standard output or error'
  return ''

CheckSetFH:
  if n = 0 & r \= 0 then return 'the limit' limit 'was refused'
  if r = ref | (hit & r = 8) then return Quiet()
  return 'neither the answer' ref 'nor 8'

CheckAddFH:
  if n = 0 & r \= limit + 10 then return 'the limit is not' limit + 10
  if r = ref | (hit & r = 0) then return Quiet()
  return 'neither the answer' ref 'nor 0'

CheckWrenTest:
  if n = 0 & \(datatype(r, 'W') & r > 0) then return 'no pid'
  if r = ref & out = '' & err = '' then return ''
  if hit & r = 0 & left(out, 31) = 'DosGetInfoBlocks error: return ' & err = '' then return ''
  return 'neither the pid' ref 'nor 0 with its message'

CheckKill:
  pending = FAILPENDING(aim)
  /* A pid past 16 bits is refused by the 16-bit build before any work. */
  if lib = 'wren16' & aim > 65535 then do
    if r = 303 & pending = 0 then return Quiet()
    return 'a pid past 16 bits was not refused'
  end
  if n = 0 | \hit then do
    if r = 0 & pending = 1 then return Quiet()
    return 'the process was not ended (pending SIGTERM:' pending')'
  end
  if r \= 0 & pending = 0 then return Quiet()
  return 'a failed call ended the process (pending SIGTERM:' pending')'

CheckKillThread:
  pending = FAILPENDING(process)
  if pending \= 0 then return 'the thread''s process was signalled (pending SIGTERM:' pending')'
  if r = 303 | (hit & r \= 0) then return Quiet()
  return 'neither 303 nor another refusal'

CheckSameOrEmpty:
  if n = 0 & r = '' then return 'no answer'
  if r == ref | (hit & r == '') then return Quiet()
  return 'neither "'ref'" nor the empty string'

/* RXTASKLIST: the whole list, or its message and 0. Whole: every process
   listed both before and after the call, with the same title, is in it,
   the test's own with their titles. (Pids are reused, on a busy machine
   within seconds: a pid with another title after is another process.)
   Whether a pid is listed is kept apart from its title, which may be
   empty: any process can empty its own command line. */
ListBefore:
  drop before. wasListed.
  before. = ''
  wasListed. = 0
  do i = 1 to RXTASKLIST()
    p = pid.i
    before.p = entry.i
    wasListed.p = 1
  end
  drop entry. pid.
  return

CheckTaskList:
  if \datatype(r, 'W') then return 'the result is no number'
  if r = 0 then do
    if n > 0 & hit & err == 'Error in getting switchlist'nl & out = '' then return ''
    return 'no list, without the message'
  end
  if entry.0 \= r | pid.0 \= r then return 'ENTRY.0' entry.0 'and PID.0' pid.0 'are not the result'
  drop got. isListed.
  got. = ''
  isListed. = 0
  last = 0
  do i = 1 to r
    p = pid.i
    if \datatype(p, 'W') | p <= last then return 'the pids are not ascending at entry' i
    got.p = entry.i
    isListed.p = 1
    last = p
  end
  /* The 16-bit list holds pids of 16 bits only, and stops at 780 entries:
     the lowest pids. */
  listed = 999999999
  if lib = 'wren16' then listed = 65535
  if lib = 'wren16' & r = 780 then listed = last
  do k = 1 to words(own)
    p = word(own, k)
    if p <= listed & got.p \== 'sleep' tag || k then return 'process' p 'is shown as "'got.p'"'
  end
  missing = ''
  do i = 1 to RXTASKLIST()
    p = pid.i
    if p <= listed & wasListed.p & before.p == entry.i & \isListed.p then missing = missing p
  end
  drop entry. pid.
  if missing \= '' then return 'processes left out:' strip(missing)
  return Quiet()

/* REXXDUMP: the stems it dumps, and the full dump or the memory message
   with the lines written so far. */
Variables:
  do i = 1 to 30
    v.i = 'value' i
  end
  v.7 = ''
  v.tab = 'a'||'09'x||'b'
  return

/* Whole lines from the start of the full text, and how many. */
LinesOf: procedure
  parse arg text, full
  if text == '' then return 0
  if left(full, length(text)) \== text | right(text, 1) \== '0a'x then return -1
  return countstr('0a'x, text)

CheckDumpFile:
  content = FAILFILE(file)
  if n = 0 then refFile = content
  if left(content, length(earlier)) \== earlier then return 'the earlier text is gone'
  content = substr(content, length(earlier) + 1)
  written = LinesOf(content, substr(refFile, length(earlier) + 1))
  if n = 0 & (written < 3 | r \= written) then return 'a plain dump wrote' written 'lines'
  if written < 0 then return 'the file holds more than whole lines of the dump'
  if left(err, 27) == '***REXXDUMP: Error opening ' then
    return 'the file was taken for one that cannot be opened'
  if r \= written then return 'the result is not the' written 'lines written'
  if out \= '' then return 'wrote to standard output'
  if content == substr(refFile, length(earlier) + 1) & err == '' then return ''
  if hit & err == memoryMessage then return ''
  return 'neither the whole dump nor the memory message'

CheckDumpOut:
  if n = 0 then do
    refOut = out
    variables = left(out, max(0, length(out) - length('REXXDUMP complete, total variables =' r) - 1))
  end
  summary = 'REXXDUMP complete, total variables =' r || nl
  text = out
  /* The summary line may close a cut dump, with the count it wrote. */
  if right(text, length(summary)) == summary then text = left(text, length(text) - length(summary))
  written = LinesOf(text, variables)
  if n = 0 & (written < 3 | r \= written) then return 'a plain dump wrote' written 'lines'
  if written < 0 then return 'the output holds more than whole lines of the dump'
  if r \= written then return 'the result is not the' written 'lines written'
  if out == refOut & err == '' then return ''
  if hit & err == memoryMessage then return ''
  return 'neither the whole dump nor the memory message'
