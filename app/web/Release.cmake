# cmake -DSITE=<folder> -DFILES=<names> -DVERSION_CODE=<code> -DVERSION_NAME=<name> [-DFROM=<folder>]
#       -P Release.cmake
# Makes the site in SITE one release: writes update.js (the release the page is), then build.json (the
# build's index: the release and every file of FILES with its SHA-256 and size, as it is now), sw.js
# (the service worker holding that index, its cache named after it) and version.json (the release
# record: the package is the index, its digest the index's and its size the files' together). FILES
# names the site's files, update.js among them. With FROM, the other files of FILES are first copied
# from there: the same build as another release (the tests make the next release so).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseRules.cmake)
foreach(variable SITE FILES VERSION_CODE VERSION_NAME)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "Release.cmake needs -D${variable}=...")
  endif()
endforeach()
tilewick_require_release("${VERSION_CODE}" "${VERSION_NAME}" VERSION_CODE VERSION_NAME)
set(_templates ${CMAKE_CURRENT_LIST_DIR}/site)

if(DEFINED FROM)
  file(MAKE_DIRECTORY ${SITE})
  foreach(name IN LISTS FILES)
    if(NOT name STREQUAL "update.js")
      file(COPY_FILE ${FROM}/${name} ${SITE}/${name})
    endif()
  endforeach()
endif()

set(_release "{\"versionCode\":${VERSION_CODE},\"versionName\":\"${VERSION_NAME}\"}")
set(TILEWICK_RELEASE "${_release}")
configure_file(${_templates}/update.js.in ${SITE}/update.js @ONLY)

set(_files "")
set(_total 0)
foreach(name IN LISTS FILES)
  file(SHA256 ${SITE}/${name} _sha256)
  string(TOUPPER ${_sha256} _sha256)
  file(SIZE ${SITE}/${name} _size)
  if(_files)
    string(APPEND _files ",")
  endif()
  string(APPEND _files "{\"name\":\"${name}\",\"sha256\":\"${_sha256}\",\"size\":${_size}}")
  math(EXPR _total "${_total} + ${_size}")
endforeach()
set(_index "{\"versionCode\":${VERSION_CODE},\"versionName\":\"${VERSION_NAME}\",\"files\":[${_files}]}")
file(WRITE ${SITE}/build.json "${_index}")
file(SHA256 ${SITE}/build.json _indexSha256)
string(TOUPPER ${_indexSha256} _indexSha256)

set(TILEWICK_INDEX "${_index}")
set(TILEWICK_INDEX_SHA256 "${_indexSha256}")
configure_file(${_templates}/sw.js.in ${SITE}/sw.js @ONLY)

file(WRITE ${SITE}/version.json
  "{\"versionCode\":${VERSION_CODE},\"versionName\":\"${VERSION_NAME}\",\"apk\":\"build.json\","
  "\"sha256\":\"${_indexSha256}\",\"size\":${_total},\"notes\":\"\"}\n")
