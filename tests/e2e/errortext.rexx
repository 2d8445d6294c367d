/* WRENERRORTEXT, registered by WRENLOADFUNCS. The argument: NAME=number
   pairs, each to be answered "NAME: text" on one line, then ';' and
   numbers that must have a text (one argument, as pilot16 passes one).
   Then cases with no text. Says what fails, else ok. */
parse arg defined ';' documented
call RxFuncAdd 'WRENLOADFUNCS', 'wrenload', 'WRENLOADFUNCS'
call WRENLOADFUNCS
bad = 0
do i = 1 to words(defined)
  parse value word(defined, i) with name '=' number
  parse value WRENERRORTEXT(number) with head ': ' text
  if head \== name | strip(text) == '' | pos('0a'x, text) > 0 then
    call fail number, name
end
do i = 1 to words(documented)
  if WRENERRORTEXT(word(documented, i)) == '' then call fail word(documented, i), 'a text'
end
/* The same number with blanks around it or leading zeros. */
if WRENERRORTEXT(' 087 ') \== WRENERRORTEXT(87) then call fail "' 087 '", 'the text of 87'
/* No text: numbers the suite never answers (10 and 30 are the
   interpreter's answers WRENLOADFUNCS counts as done; 87 past 32 bits),
   text that is no whole number, and a call without exactly one argument. */
cases = '1 10 30 99999 4294967383 x 8a -87 +87 87.0'
do i = 1 to words(cases)
  if WRENERRORTEXT(word(cases, i)) \== '' then call fail word(cases, i), '""'
end
if WRENERRORTEXT('') \== '' then call fail "''", '""'
if WRENERRORTEXT() \== '' then call fail 'no argument', '""'
if WRENERRORTEXT(87, 87) \== '' then call fail 'two arguments', '""'
if bad = 0 then say 'ok'
return 0

fail:
  bad = 1
  say arg(1)': expected' arg(2)', got "'WRENERRORTEXT(arg(1))'"'
  return
