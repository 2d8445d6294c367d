call RxFuncAdd 'RXKILLPROCESS', 'wren32', 'RXKILLPROCESS'
call RxFuncAdd 'RXSETFH', 'wren32', 'RXSETFH'
say 'kill:' RXKILLPROCESS(arg(1))
