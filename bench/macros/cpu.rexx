/* A CPU-bound macro: arithmetic and strings in the interpreter alone. */
s = 0
t = ''
do i = 1 to 300000
  s = s + i * 2 // 7
  if i // 1000 = 0 then t = t || right(i, 6)
end
return 0
