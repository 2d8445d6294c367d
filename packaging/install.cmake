# Installing. The Debian package is made from these same rules by
# packaging/make-deb.sh.
install(TARGETS wren16 wren32 heron16 LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS pilot16 sparrow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/sparrow.1 man/pilot16.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES man/wren.3 man/heron16.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
install(FILES README.md LICENSE docs/RELIABILITY.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        FILES_MATCHING PATTERN "*.rexx")
