# cmake -DSITE=<folder> -DFILES=<names> -DTEMPLATE=<sw.js.in> -P ServiceWorker.cmake
# Writes SITE/sw.js caching FILES under "tilewick-" + the first 16 hex digits of their SHA-256: the
# name changes exactly when a file does.
set(_all "")
set(_list "")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} _hash)
  string(APPEND _all "${name} ${_hash}\n")
  if(_list)
    string(APPEND _list ", ")
  endif()
  string(APPEND _list "'./${name}'")
endforeach()
string(SHA256 _build "${_all}")
string(SUBSTRING ${_build} 0 16 _build)
set(TILEWICK_CACHE_NAME "tilewick-${_build}")
set(TILEWICK_CACHED_FILES "'./', ${_list}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
