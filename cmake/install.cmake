# `make install`: installs the build folder BUILD_DIR into PREFIX (or the configured prefix),
# below $DESTDIR when that is set, and keeps in BUILD_DIR/make-install-manifest.txt what it put
# in place, for `make uninstall`: the files, and the folders that did not exist before. It is a
# file of its own, since cpack writes install_manifest.txt anew with its staging paths.
cmake_policy(VERSION 3.25)
if(NOT BUILD_DIR)
  message(FATAL_ERROR "usage: cmake -DBUILD_DIR=DIR [-DPREFIX=DIR] -P install.cmake")
endif()
if(NOT PREFIX)
  file(STRINGS "${BUILD_DIR}/CMakeCache.txt" cached REGEX "^CMAKE_INSTALL_PREFIX:")
  string(REGEX REPLACE "^[^=]*=" "" PREFIX "${cached}")
endif()
file(REAL_PATH "${PREFIX}" PREFIX)  # as an absolute path, as cmake --install takes it
set(root "$ENV{DESTDIR}${PREFIX}")

# The folders the install writes into, and the ones above them, up to the first that exists.
file(STRINGS "${BUILD_DIR}/install-folders.txt" folders)
set(created "")
foreach(folder IN LISTS folders)
  if(IS_ABSOLUTE "${folder}")
    set(path "$ENV{DESTDIR}${folder}")
  else()
    set(path "${root}/${folder}")
  endif()
  while(NOT EXISTS "${path}" AND NOT path IN_LIST created)
    list(APPEND created "${path}")
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()

file(STRINGS "${BUILD_DIR}/install_manifest.txt" installed)
set(manifest "")
foreach(listed IN LISTS installed)
  string(APPEND manifest "file $ENV{DESTDIR}${listed}\n")
endforeach()
foreach(folder IN LISTS created)
  string(APPEND manifest "folder ${folder}\n")
endforeach()
file(WRITE "${BUILD_DIR}/make-install-manifest.txt" "${manifest}")
