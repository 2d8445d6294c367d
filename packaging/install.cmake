# Installing. The Debian package (debian/) is made from these same rules.

# Regina's own directory of function libraries, for links to ours (see
# below); the Debian package names it.
set(WREN_REGINA_ADDON_DIR "" CACHE STRING
  "Regina's directory of function libraries under the prefix, for links to ours (empty: none)")

# First and last: the directories the install creates (install-dirs.cmake),
# and the loader's cache (install-ldconfig.cmake).
install(CODE "set(WREN_DESTINATIONS \"${CMAKE_INSTALL_LIBDIR};${CMAKE_INSTALL_BINDIR};\
${CMAKE_INSTALL_MANDIR}/man1;${CMAKE_INSTALL_MANDIR}/man3;${CMAKE_INSTALL_DOCDIR}/examples;\
${WREN_REGINA_ADDON_DIR}\")
set(WREN_DIRS_LIST \"${PROJECT_BINARY_DIR}/install_dirs.txt\")
set(WREN_DIRS_PHASE before)")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install-dirs.cmake)
install(TARGETS ${WREN_MODULES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The upper-case module names (see WREN_MODULE_LINKS): installed as the
# links they are in build/lib.
install(FILES ${WREN_MODULE_LINKS} DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS pilot16 sparrow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Regina looks for a function library in a directory of its own
# (lib/<multiarch>/regina-rexx/<its version>) before it searches the
# loader's path for the bare module name, which costs every macro some
# 40 failed opens a library. Named in WREN_REGINA_ADDON_DIR, that
# directory gets a link of each module name, in both cases, to the
# library in LIBDIR: Regina finds it at its first look.
if(WREN_REGINA_ADDON_DIR)
  if(IS_ABSOLUTE "${WREN_REGINA_ADDON_DIR}")
    message(FATAL_ERROR "WREN_REGINA_ADDON_DIR is a directory under the prefix, "
                        "as lib/${CMAKE_LIBRARY_ARCHITECTURE}/regina-rexx/3.6")
  endif()
  # Both under the same prefix: the link holds whichever prefix the
  # install is given.
  file(RELATIVE_PATH to_libdir "/prefix/${WREN_REGINA_ADDON_DIR}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
  set(stage ${PROJECT_BINARY_DIR}/regina-addon)
  file(REMOVE_RECURSE ${stage})
  file(MAKE_DIRECTORY ${stage})
  foreach(module ${WREN_MODULES})
    string(TOUPPER ${module} upper)
    foreach(name ${module} ${upper})
      cmake_path(SET target NORMALIZE "${to_libdir}/lib${module}.so")
      file(CREATE_LINK ${target} ${stage}/lib${name}.so SYMBOLIC)
      install(FILES ${stage}/lib${name}.so DESTINATION ${WREN_REGINA_ADDON_DIR})
    endforeach()
  endforeach()
endif()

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

install(FILES README.md LICENSE docs/RELIABILITY.md docs/PORTING.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
