# Compiler and linker settings shared by everything the browser build makes (included from the top
# level when the toolchain is emscripten). Debian's emcc 3.1.6: libc++ 13, no threads.
set(TILEWICK_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})

# What libc++ 13 lacks, for every C++ file; the native build never sees these.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${TILEWICK_WEB_DIR}/include>"
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${TILEWICK_WEB_DIR}/StdCompat.h>")
# Real exceptions (the game and its tests throw and catch by type); tail calls for the symmetric
# transfer of coroutines.
add_compile_options(-fwasm-exceptions -mtail-call)
add_link_options(-fwasm-exceptions -mtail-call -sALLOW_MEMORY_GROWTH=1)

# Programs run under node (tests and the tool): node's own file system, exit codes passed on.
function(tilewick_node_program target)
  target_link_options(${target} PRIVATE -sEXIT_RUNTIME=1 -sNODERAWFS=1 -sENVIRONMENT=node)
endfunction()

# Tests and the tool run under node; this node needs fetch off for emscripten's loader.
find_program(TILEWICK_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TILEWICK_NODE} --no-experimental-fetch)
