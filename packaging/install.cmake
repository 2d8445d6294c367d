# Installing. The Debian package (debian/) is made from these same rules.

# First and last: the directories the install creates (install-dirs.cmake),
# and the loader's cache (install-ldconfig.cmake).
install(CODE "set(WREN_DESTINATIONS \"${CMAKE_INSTALL_LIBDIR};${CMAKE_INSTALL_BINDIR};\
${CMAKE_INSTALL_MANDIR}/man1;${CMAKE_INSTALL_MANDIR}/man3;${CMAKE_INSTALL_DOCDIR}/examples;\
${CMAKE_INSTALL_DOCDIR}/docs;${CMAKE_INSTALL_DOCDIR}/bench\")
set(WREN_DIRS_LIST \"${PROJECT_BINARY_DIR}/install_dirs.txt\")
set(WREN_DIRS_PHASE before)")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install-dirs.cmake)
install(TARGETS ${WREN_MODULES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The upper-case module names (see WREN_MODULE_LINKS): installed as the
# links they are in build/lib.
install(FILES ${WREN_MODULE_LINKS} DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS pilot16 sparrow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The pages, and for each function name a page that opens the one that
# describes it (man RXTASKLIST), as Debian's .so links do.
install(FILES man/sparrow.1 man/pilot16.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES man/wren.3 man/heron16.3 man/wrenload.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
set(WREN_PAGE_LINKS
  wren:wren16,wren32,RXSETFH,RXADDFH,RXKILLPROCESS,WRENTEST,RXWILDCARD,RXQUERYFILESYSTEM,RXTASKLIST
  heron16:REXXDUMP
  wrenload:WRENLOADFUNCS,WRENDROPFUNCS,WRENERRORTEXT)
foreach(entry ${WREN_PAGE_LINKS})
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 page)
  list(GET entry 1 names)
  string(REPLACE "," ";" names ${names})
  foreach(name ${names})
    set(link ${PROJECT_BINARY_DIR}/man/man3/${name}.3)
    file(CONFIGURE OUTPUT ${link} CONTENT ".so man3/${page}.3\n")
    install(FILES ${link} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
  endforeach()
endforeach()

# The documents keep the source tree's layout, so that the README's links
# (docs/PORTING.md, bench/RESULTS.md) and theirs to each other resolve
# where they are installed.
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES docs/ARCHITECTURE.md docs/BUILDING.md docs/FUNCTIONS.md docs/PORTING.md
              docs/RELIABILITY.md docs/TESTING.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES bench/RESULTS.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/bench)

# The examples, their headers naming the installed programs and this
# directory instead of the source tree's build/bin and examples/.
install(CODE "set(WREN_EXAMPLES_SOURCE \"${PROJECT_SOURCE_DIR}/examples\")
set(WREN_EXAMPLES_DIR \"${CMAKE_INSTALL_DOCDIR}/examples\")
set(WREN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(WREN_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install-examples.cmake)

install(CODE "set(WREN_DIRS_PHASE after)")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install-dirs.cmake)
install(CODE "set(WREN_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install-ldconfig.cmake)
