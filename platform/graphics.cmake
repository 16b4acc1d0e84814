# The graphics half of the engine layer: app and frame loop, scene objects, sprites, the interface
# layer with text, input, the draw list and its backends. Only platform/sdl/ sees SDL.
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# The shaper SDL2_ttf lays lines out with; the glyph atlas asks it for the same kerning.
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)

# The interface font, embedded so that nothing is read from disk at run time.
set(TILEWICK_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are")
set(_tilewick_font_sources)
foreach(pair "DejaVuSans.ttf;DejaVuSans" "DejaVuSans-Bold.ttf;DejaVuSansBold")
  list(GET pair 0 _file)
  list(GET pair 1 _symbol)
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${_symbol}.cpp)
  add_custom_command(
    OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${TILEWICK_FONT_DIR}/${_file} -DOUTPUT=${_out} -DSYMBOL=${_symbol}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/sdl/EmbedFile.cmake
    DEPENDS ${TILEWICK_FONT_DIR}/${_file} ${CMAKE_CURRENT_SOURCE_DIR}/sdl/EmbedFile.cmake
    COMMENT "Embedding ${_file}"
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
  ${_tilewick_font_sources}
)
target_include_directories(tilewick_platform_gfx PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tilewick_platform_gfx
  PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf PkgConfig::STB PkgConfig::HARFBUZZ)
# The generated font arrays are large; no need for debug info or warnings on them.
set_source_files_properties(${_tilewick_font_sources} PROPERTIES COMPILE_OPTIONS "-g0;-w")

# A small demo of the layer: tinted, rotated and sliced sprites with labels. The tests render it
# off-screen; run it without arguments for a window.
add_library(tilewick_platform_demo STATIC ${CMAKE_CURRENT_SOURCE_DIR}/demo/DemoScene.cpp)
target_include_directories(tilewick_platform_demo PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tilewick_platform_demo PUBLIC tilewick_platform_gfx)
add_executable(tilewick-demo ${CMAKE_CURRENT_SOURCE_DIR}/demo/main.cpp)
target_link_libraries(tilewick-demo PRIVATE tilewick_platform_demo)
