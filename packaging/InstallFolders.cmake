# Install-time, before any file is in place: adds to RECORD each folder of
# GLIMTUCK_INSTALL_FOLDERS under the prefix that does not exist yet (under $ENV{DESTDIR}), with
# its parents that do not exist either, the prefix too. Paths are kept without DESTDIR, as
# install_manifest.txt keeps them. What an earlier install noted stays noted while it exists:
# installing again over it does not make it anyone else's.
string(REGEX REPLACE "/+$" "" prefix "${CMAKE_INSTALL_PREFIX}")
set(noted)
if(EXISTS "${RECORD}")
  file(STRINGS "${RECORD}" earlier)
  foreach(folder IN LISTS earlier)
    if(IS_DIRECTORY "$ENV{DESTDIR}${folder}")
      list(APPEND noted "${folder}")
    endif()
  endforeach()
endif()
foreach(relative IN LISTS GLIMTUCK_INSTALL_FOLDERS)
  set(folder "${prefix}/${relative}")
  while(NOT IS_DIRECTORY "$ENV{DESTDIR}${folder}")
    list(APPEND noted "${folder}")
    get_filename_component(parent "${folder}" DIRECTORY)
    if(parent STREQUAL folder)
      break()
    endif()
    set(folder "${parent}")
  endwhile()
endforeach()
list(REMOVE_DUPLICATES noted)
list(JOIN noted "\n" text)
file(WRITE "${RECORD}" "${text}\n")
