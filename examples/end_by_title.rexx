/* end_by_title.rexx title: end every process whose title (its command
   line) is exactly title; a title ending in * matches every title that
   begins with the text before it. Never ends the process running this
   macro.
     LD_LIBRARY_PATH=build/lib regina examples/end_by_title.rexx 'sleep 1000' */
parse arg title
if title = '' then do
  say 'usage: end_by_title.rexx title | prefix*'
  exit 2
end
names = 'RXTASKLIST RXKILLPROCESS WRENTEST'
do i = 1 to words(names)
  call Register word(names, i), 'wren32', word(names, i)
end

prefix = right(title, 1) = '*'
if prefix then title = left(title, length(title) - 1)
me = WRENTEST()
ended = 0
n = RXTASKLIST()
/* This macro is always in the list: none is a list that could not be
   read (RXTASKLIST has said why), not a title that no process has. */
if n = 0 then do
  say 'the task list could not be read: nothing ended'
  exit 1
end
do i = 1 to n
  if pid.i = me then iterate
  if prefix then hit = left(entry.i, length(title)) == title
  else hit = entry.i == title
  if \hit then iterate
  rc = RXKILLPROCESS(pid.i)
  if rc = 0 then do
    say 'ended' pid.i entry.i
    ended = ended + 1
  end
  else say 'could not end' pid.i '(error' rc')'
end
if ended = 0 then say 'no process titled' title
exit 0

/* Registers a function of a library, or ends the macro (exit status 1)
   naming the library that could not be loaded: without that check every
   call of the function would run as a shell command. 10 is Regina's
   answer for a name registered already. */
Register: procedure
  parse arg name, library, entry
  answer = RxFuncAdd(name, library, entry)
  if answer = 0 | answer = 10 then return
  parse source . . macro
  call lineout 'stderr', macro': cannot load' entry 'from library' library,
    '(RxFuncAdd answered' answer'): is lib'library'.so on the loader''s path',
    '(ldconfig, or LD_LIBRARY_PATH)?'
  exit 1
