/* What a user would run instead of RXTASKLIST: ps into a stem, once. */
address system 'ps -e -o pid=,args=' with output stem ps.
if ps.0 < 1 then exit 9
return 0
