/* drives.rexx: the file system of each mapped drive. C: is the root
   directory; OS2_DRIVES adds more, e.g. OS2_DRIVES="D:=/home,E:=/mnt/usb".
     LD_LIBRARY_PATH=build/lib regina examples/drives.rexx */
call Register 'RXQUERYFILESYSTEM', 'wren32', 'RXQUERYFILESYSTEM'
letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'
do i = 1 to length(letters)
  drive = substr(letters, i, 1)':'
  type = RXQUERYFILESYSTEM(drive)
  if type \= '' then say drive type
end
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
