/* Nothing: what pilot16 costs around a macro. */
return 0
