# The engine: every source at the top of platform/. What it needs is the standard library, threads,
# nlohmann::json and stb (PNG files); never SDL nor libcurl, which only the platform folders link.
find_package(nlohmann_json REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

# The interface font, embedded so that nothing is read from disk at run time, and cut down at build
# time to the glyphs the interface can show (hinting kept), which is most of the program's size
# otherwise. Which texts those are is the top level's to say: TILEWICK_TEXT_SOURCES.
set(TILEWICK_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are")
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(_tilewick_text ${CMAKE_CURRENT_BINARY_DIR}/embedded/InterfaceText.txt)
set(_tilewick_unicodes ${CMAKE_CURRENT_BINARY_DIR}/embedded/InterfaceText.unicodes)
add_custom_command(
  OUTPUT ${_tilewick_text} ${_tilewick_unicodes}
  COMMAND ${CMAKE_COMMAND} "-DSOURCES=${TILEWICK_TEXT_SOURCES}" -DTEXT=${_tilewick_text}
          -DUNICODES=${_tilewick_unicodes} -P ${CMAKE_CURRENT_SOURCE_DIR}/InterfaceText.cmake
  DEPENDS ${TILEWICK_TEXT_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/InterfaceText.cmake
  COMMENT "Collecting the interface's texts"
  VERBATIM)
set(_tilewick_font_sources)
foreach(pair "DejaVuSans.ttf;DejaVuSans" "DejaVuSans-Bold.ttf;DejaVuSansBold")
  list(GET pair 0 _file)
  list(GET pair 1 _symbol)
  set(_subset ${CMAKE_CURRENT_BINARY_DIR}/embedded/${_symbol}.ttf)
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${_symbol}.cpp)
  add_custom_command(
    OUTPUT ${_subset}
    COMMAND ${PYFTSUBSET} ${TILEWICK_FONT_DIR}/${_file} --output-file=${_subset} --text-file=${_tilewick_text}
            --unicodes-file=${_tilewick_unicodes} --hinting --notdef-outline --drop-tables+=FFTM
    DEPENDS ${TILEWICK_FONT_DIR}/${_file} ${_tilewick_text} ${_tilewick_unicodes}
    COMMENT "Subsetting ${_file}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${_subset} -DOUTPUT=${_out} -DSYMBOL=${_symbol}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/EmbedFile.cmake
    DEPENDS ${_subset} ${CMAKE_CURRENT_SOURCE_DIR}/EmbedFile.cmake
    COMMENT "Embedding ${_symbol}"
    VERBATIM)
  list(APPEND _tilewick_font_sources ${_out})
endforeach()

file(GLOB _tilewick_engine_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
add_library(tilewick_platform STATIC ${_tilewick_engine_sources} ${_tilewick_font_sources})
target_include_directories(tilewick_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(tilewick_platform PRIVATE TILEWICK_VERSION_NAME="${PROJECT_VERSION}")
target_link_libraries(tilewick_platform PUBLIC Threads::Threads PRIVATE nlohmann_json::nlohmann_json)
# The generated font arrays are large; no need for debug info or warnings on them.
set_source_files_properties(${_tilewick_font_sources} PROPERTIES COMPILE_OPTIONS "-g0;-w")
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(tilewick_platform PRIVATE PkgConfig::STB)
if(EMSCRIPTEN)
  # No stb library in the browser build: its PNG writer's code comes from the header, here.
  add_library(tilewick_stb STATIC ${CMAKE_CURRENT_SOURCE_DIR}/StbImageWrite.c)
  target_link_libraries(tilewick_stb PRIVATE PkgConfig::STB)
  target_compile_options(tilewick_stb PRIVATE -w)
  target_link_libraries(tilewick_platform PRIVATE tilewick_stb)
endif()

# The scripted phone: for tests and the tool, never for the game.
add_library(tilewick_platform_testing STATIC ${CMAKE_CURRENT_SOURCE_DIR}/testing/ScriptedPhone.cpp)
target_link_libraries(tilewick_platform_testing PUBLIC tilewick_platform tilewick_platform_android)
