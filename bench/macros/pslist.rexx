/* What a user would run instead of RXTASKLIST, 20 times. */
do i = 1 to 20
  address system 'ps -e -o pid=,args=' with output stem ps.
end
return 0
