# Installing, and the Debian package built from the same rules.
install(TARGETS wren16 wren32 heron16 LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS pilot16 sparrow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/sparrow.1 man/pilot16.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES man/wren.3 man/heron16.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
install(FILES README.md docs/RELIABILITY.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        FILES_MATCHING PATTERN "*.rexx")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wren-rexx)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "wren maintainers <maintainers@wren.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "OS/2 REXX utility functions for Regina")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"OS/2 REXX utility functions for the Regina interpreter
 REXX external function libraries ported from OS/2: wren16 and wren32
 (file-handle limits, ending a process, wildcard name editing, the file
 system of a drive, the task list into REXX stems) and heron16 (REXXDUMP,
 a dump of the calling program's variables), with pilot16, which runs a
 macro after loading function libraries, and sparrow, which prints the
 task list.")
set(CPACK_DEBIAN_PACKAGE_SECTION interpreters)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies from what the binaries link (the C++ runtime, libc), as
# dpkg-shlibdeps finds them, and one of the two interpreters, which the
# libraries and pilot16 find in the process instead of linking.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libregina3 | oorexx")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries are interpreter plug-ins that nothing links against, so
# the package declares no shared libraries for others to depend on.
set(CPACK_STRIP_FILES ON)
# The libraries land in the loader's directory: refresh its cache.
file(WRITE ${PROJECT_BINARY_DIR}/debian/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/triggers)
include(CPack)
