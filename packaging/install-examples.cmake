# Installs the example macros with the run commands of their headers
# rewritten from the source tree's (build/lib, build/bin/pilot16,
# examples/) to the installed files, so that a header shows what to type
# where the macro now lies. Run by cmake --install, which sets
# CMAKE_INSTALL_PREFIX (--prefix) and DESTDIR; install.cmake sets the
# WREN_* directories.
function(wren_full dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
wren_full("${WREN_EXAMPLES_DIR}" examples)
wren_full("${WREN_BINDIR}" bindir)
wren_full("${WREN_LIBDIR}" libdir)

# Where the loader and the shell find them by themselves, the header needs
# neither a search path nor a directory.
set(search "LD_LIBRARY_PATH=${libdir}:")
set(searchOnly "LD_LIBRARY_PATH=${libdir} ")
if(libdir MATCHES "^/usr(/local)?/lib(/[^/]+-linux-gnu[^/]*)?$")
  set(search "LD_LIBRARY_PATH=")
  set(searchOnly "")
endif()
set(program "${bindir}/")
if(bindir MATCHES "^/usr(/local)?/bin$")
  set(program "")
endif()

file(MAKE_DIRECTORY "$ENV{DESTDIR}${examples}")
file(GLOB macros "${WREN_EXAMPLES_SOURCE}/*.rexx")
foreach(macro ${macros})
  file(READ "${macro}" text)
  string(REPLACE "in the top directory of the source tree" "in ${examples}" text "${text}")
  string(REPLACE "LD_LIBRARY_PATH=build/lib:" "${search}" text "${text}")
  string(REPLACE "LD_LIBRARY_PATH=build/lib " "${searchOnly}" text "${text}")
  string(REPLACE "build/bin/pilot16 examples/" "${program}pilot16 " text "${text}")
  string(REPLACE " examples/" " ${examples}/" text "${text}")
  get_filename_component(name "${macro}" NAME)
  set(target "$ENV{DESTDIR}${examples}/${name}")
  message(STATUS "Installing: ${target}")
  file(WRITE "${target}" "${text}")
  file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
endforeach()
