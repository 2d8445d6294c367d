# The directories an install creates, kept in the build directory's
# install_dirs.txt (deepest first) so that the README's removal takes
# them away again where they are empty; install_manifest.txt lists only
# files. Run by cmake --install twice: with WREN_DIRS_PHASE "before", to
# note which destination directories (and their parents) do not exist
# yet, and "after", to write the list. A package build (DESTDIR) needs
# none. install.cmake sets WREN_DESTINATIONS and WREN_DIRS_LIST.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
if(WREN_DIRS_PHASE STREQUAL "before")
  set(WREN_NEW_DIRS "")
  foreach(dir ${WREN_DESTINATIONS})
    if(NOT IS_ABSOLUTE "${dir}")
      set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
    endif()
    cmake_path(NORMAL_PATH dir)
    string(REGEX REPLACE "(.)/$" "\\1" dir "${dir}")
    while(NOT EXISTS "${dir}")
      list(APPEND WREN_NEW_DIRS "${dir}")
      get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
  endforeach()
  return()
endif()

# Those made now, and those an earlier install from this build directory
# made that are still there (an install over an install creates none).
set(dirs "")
if(EXISTS "${WREN_DIRS_LIST}")
  file(STRINGS "${WREN_DIRS_LIST}" dirs)
endif()
list(APPEND dirs ${WREN_NEW_DIRS})
set(kept "")
foreach(dir ${dirs})
  if(IS_DIRECTORY "${dir}")
    list(APPEND kept "${dir}")
  endif()
endforeach()
list(REMOVE_DUPLICATES kept)
# A parent sorts before its children: descending order puts every
# directory before the one that holds it.
list(SORT kept ORDER DESCENDING)
list(JOIN kept "\n" text)
if(NOT text STREQUAL "")
  string(APPEND text "\n")
endif()
file(WRITE "${WREN_DIRS_LIST}" "${text}")
