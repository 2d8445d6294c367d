/* rename_wildcard.rexx dir from to [do]: rename the files of dir that
   match the wildcard from as the wildcard to says, as OS/2's
   REN *.TXT *.BAK did. Shows what it would do; renames with "do".
     LD_LIBRARY_PATH=build/lib regina examples/rename_wildcard.rexx . '*.txt' '*.bak' */
parse arg dir from to go .
if to = '' then do
  say 'usage: rename_wildcard.rexx dir from-pattern to-pattern [do]'
  exit 2
end
call Register 'RXWILDCARD', 'wren32', 'RXWILDCARD'

address system 'find' quote(dir) '-maxdepth 1 -type f -printf "%f\n"' with output stem file.
renamed = 0
do i = 1 to file.0
  name = file.i
  /* A name matches when editing it with the pattern gives it back. */
  if translate(RXWILDCARD(name, from)) \== translate(name) then iterate
  new = RXWILDCARD(name, to)
  if new = '' | new == name then iterate
  say name '->' new
  if go = 'do' then do
    address system 'mv -n --' quote(dir'/'name) quote(dir'/'new)
    if rc = 0 then renamed = renamed + 1
  end
end
if go = 'do' then say renamed 'renamed'
exit 0

/* A name as one shell word, whatever characters it holds. */
quote: procedure
  return "'" || changestr("'", arg(1), "'\''") || "'"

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
