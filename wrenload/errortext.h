// What an error number the suite answers stands for, for a person porting
// a macro: its symbolic name and a one-line text.
#pragma once

#include <string_view>

// "NAME: text" for a number any function of the suite answers (the OS/2
// error numbers, and the interpreter's codes WRENLOADFUNCS passes on),
// given as a REXX argument: a whole number in decimal digits, blanks
// around it allowed; null for any other number or text.
const char *ErrorTextOf(std::string_view arg);
