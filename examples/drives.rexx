/* drives.rexx: the file system of each mapped drive. C: is the root
   directory; OS2_DRIVES adds more, e.g. OS2_DRIVES="D:=/home,E:=/mnt/usb".
     LD_LIBRARY_PATH=build/lib regina examples/drives.rexx */
call RxFuncAdd 'RXQUERYFILESYSTEM', 'wren32', 'RXQUERYFILESYSTEM'
letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'
do i = 1 to length(letters)
  drive = substr(letters, i, 1)':'
  type = RXQUERYFILESYSTEM(drive)
  if type \= '' then say drive type
end
exit 0
