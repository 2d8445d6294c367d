/* ooRexx's own SysDumpVariables (built in: nothing to register) dumping
   the same 10 variables once. */
call run
return 0
run: procedure
  do i = 1 to 9; v.i = 'value number' i; end
  call SysDumpVariables
  if \datatype(result, 'W') then exit 9
  return
