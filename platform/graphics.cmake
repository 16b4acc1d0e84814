# The graphics half of the engine layer: app and frame loop, scene objects, sprites, the interface
# layer with text, input, the draw list and its backends. Only platform/sdl/ sees SDL.
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# The shaper SDL2_ttf lays lines out with; the glyph atlas asks it for the same kerning.
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)

# The interface font, embedded so that nothing is read from disk at run time, and cut down at build
# time to the glyphs the game can show (hinting kept), which is most of the program's size otherwise.
set(TILEWICK_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are")
find_program(PYFTSUBSET pyftsubset REQUIRED)
file(GLOB _tilewick_text_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.h ${CMAKE_CURRENT_SOURCE_DIR}/demo/*.cpp)
set(_tilewick_text ${CMAKE_CURRENT_BINARY_DIR}/embedded/GameText.txt)
set(_tilewick_unicodes ${CMAKE_CURRENT_BINARY_DIR}/embedded/GameText.unicodes)
add_custom_command(
  OUTPUT ${_tilewick_text} ${_tilewick_unicodes}
  COMMAND ${CMAKE_COMMAND} "-DSOURCES=${_tilewick_text_sources}" -DTEXT=${_tilewick_text}
          -DUNICODES=${_tilewick_unicodes} -P ${CMAKE_CURRENT_SOURCE_DIR}/sdl/GameText.cmake
  DEPENDS ${_tilewick_text_sources} ${CMAKE_CURRENT_SOURCE_DIR}/sdl/GameText.cmake
  COMMENT "Collecting the game's texts"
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
            -P ${CMAKE_CURRENT_SOURCE_DIR}/sdl/EmbedFile.cmake
    DEPENDS ${_subset} ${CMAKE_CURRENT_SOURCE_DIR}/sdl/EmbedFile.cmake
    COMMENT "Embedding ${_symbol}"
    VERBATIM)
  list(APPEND _tilewick_font_sources ${_out})
endforeach()

add_library(tilewick_platform_gfx STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/App.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/DesktopWindow.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/DrawList.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Font.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/FramePacer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Image.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Input.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PresentedFrame.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/RecordingBackend.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Scene.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SceneObject.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Sprite.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SpriteGeometry.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SpriteRenderer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Texture.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TextureAtlas.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/UiCanvas.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/UiImage.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/UiLabel.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/UiNode.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sdl/SdlDrawBackend.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sdl/SdlHost.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sdl/SdlTextRasterizer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sdl/ShaperKerning.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sdl/WindowManager.cpp
  ${_tilewick_font_sources}
)
target_include_directories(tilewick_platform_gfx PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tilewick_platform_gfx
  PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf PkgConfig::STB PkgConfig::HARFBUZZ)
# Under X11 the host asks the window system whether a window manager is there to carry out fullscreen.
if(NOT EMSCRIPTEN)
  find_package(X11 REQUIRED)
  target_link_libraries(tilewick_platform_gfx PRIVATE X11::X11)
endif()
# The generated font arrays are large; no need for debug info or warnings on them.
set_source_files_properties(${_tilewick_font_sources} PROPERTIES COMPILE_OPTIONS "-g0;-w")

# A small demo of the layer: tinted, rotated and sliced sprites with labels. The tests render it
# off-screen; run it without arguments for a window.
add_library(tilewick_platform_demo STATIC ${CMAKE_CURRENT_SOURCE_DIR}/demo/DemoScene.cpp)
target_include_directories(tilewick_platform_demo PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tilewick_platform_demo PUBLIC tilewick_platform_gfx)
add_executable(tilewick-demo ${CMAKE_CURRENT_SOURCE_DIR}/demo/main.cpp)
target_link_libraries(tilewick-demo PRIVATE tilewick_platform_demo)
