# Compiler and linker settings shared by everything the browser build makes (included from the top
# level when the toolchain is emscripten). Debian's emcc 3.1.6: libc++ 13, no threads.
set(TILEWICK_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})

# What libc++ 13 lacks, for every C++ file; the native build never sees these.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${TILEWICK_WEB_DIR}/include>"
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${TILEWICK_WEB_DIR}/StdCompat.h>")
# The coroutine names come from <experimental/coroutine>, which clang 14 calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Real exceptions (the game and its tests throw and catch by type); tail calls for the symmetric
# transfer of coroutines; bulk memory, so that memset and memcpy (clearing buffers, copying texels for
# the GL) are the engine's own fill and copy rather than loops compiled on first use.
add_compile_options(-fwasm-exceptions -mtail-call -mbulk-memory)
add_link_options(-fwasm-exceptions -mtail-call -mbulk-memory -sALLOW_MEMORY_GROWTH=1)

# A program of a page (the game, and the empty page its start is measured against), linked alike: for
# the browser only, with the memory it starts with. SDL 2.26 calls two JS library functions this emcc
# does not pull in by itself (listed in a file: the '$' of their names does not survive CMake and Ninja
# inline). The WebGL context enables none of the browser's extensions: SDL's renderer draws with
# WebGL 1 alone (plain blending, textures clamped to their edges), and asking for every extension the
# browser has costs tens of milliseconds as the context is made.
function(tilewick_page_program target)
  set(_functions ${TILEWICK_WEB_DIR}/library-functions.txt)
  target_link_options(${target} PRIVATE "SHELL:-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_functions}"
                      -sENVIRONMENT=web -sINITIAL_MEMORY=33554432 -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_functions})
endfunction()

# Programs run under node (tests and the tool): node's own file system, exit codes passed on.
function(tilewick_node_program target)
  target_link_options(${target} PRIVATE -sEXIT_RUNTIME=1 -sNODERAWFS=1 -sENVIRONMENT=node)
endfunction()

# Tests and the tool run under node, with fetch off for emscripten's loader. Before node 20 (Debian 12
# has 18) the tail calls above are behind a V8 flag: passed wherever this node knows it (node 20 takes
# it and changes nothing). scripts/web/test.sh runs the tool with the same command, from node-command.
find_program(TILEWICK_NODE node REQUIRED)
set(_node ${TILEWICK_NODE} --no-experimental-fetch)
execute_process(COMMAND ${TILEWICK_NODE} --experimental-wasm-return_call -e ""
  RESULT_VARIABLE _flagResult OUTPUT_QUIET ERROR_QUIET)
if(_flagResult EQUAL 0)
  list(APPEND _node --experimental-wasm-return_call)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${_node})
list(JOIN _node "\n" _nodeLines)
file(WRITE ${CMAKE_BINARY_DIR}/node-command "${_nodeLines}\n")

# Header-only libraries come from the machine's Debian packages, but the machine's include folder must
# not be searched (its C library headers would shadow emscripten's): a folder of links to just them,
# announced as the packages the native build finds.
set(_host ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_host} ${CMAKE_BINARY_DIR}/host-packages/nlohmann_json ${CMAKE_BINARY_DIR}/host-packages/pkgconfig)
file(CREATE_LINK /usr/include/nlohmann ${_host}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/stb ${_host}/stb SYMBOLIC)
file(WRITE ${CMAKE_BINARY_DIR}/host-packages/nlohmann_json/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_host})\n"
  "endif()\n")
set(nlohmann_json_DIR ${CMAKE_BINARY_DIR}/host-packages/nlohmann_json CACHE PATH "" FORCE)
file(WRITE ${CMAKE_BINARY_DIR}/host-packages/pkgconfig/stb.pc
  "Name: stb\nDescription: single-file image libraries\nVersion: 0\nCflags: -I${_host}/stb\n")
# pkg-config sees only these and the libraries built for wasm (HarfBuzz).
set(_wasm_pkgconfig)
foreach(prefix ${CMAKE_PREFIX_PATH})
  list(APPEND _wasm_pkgconfig ${prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" _wasm_pkgconfig "${_wasm_pkgconfig}")
set(ENV{PKG_CONFIG_PATH} ${CMAKE_BINARY_DIR}/host-packages/pkgconfig:${_wasm_pkgconfig})
set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_BINARY_DIR}/host-packages/pkgconfig:${_wasm_pkgconfig})

# SDL2_ttf built static names its target SDL2_ttf::SDL2_ttf-static; the engine links SDL2_ttf::SDL2_ttf.
find_package(SDL2_ttf REQUIRED)
if(NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
  set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES INTERFACE_LINK_LIBRARIES SDL2_ttf::SDL2_ttf-static)
endif()
# SDL's static package asks for libiconv, which emscripten's C library already holds.
find_package(SDL2 REQUIRED)
get_target_property(_sdl_links SDL2::SDL2-static INTERFACE_LINK_LIBRARIES)
list(REMOVE_ITEM _sdl_links iconv "$<LINK_ONLY:iconv>")
set_target_properties(SDL2::SDL2-static PROPERTIES INTERFACE_LINK_LIBRARIES "${_sdl_links}")

# The download is the budget here: optimise for size (the frame costs a few milliseconds either way).
# For size emcc turns inlining off altogether (-fno-inline-functions), which leaves every small
# accessor and std::forward a call of its own: the start ran a third slower for it, and the code
# inlined is smaller still once compressed.
add_compile_options(-Os -finline-functions)
add_link_options(-Os)
