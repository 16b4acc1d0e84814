# The SDL2 backend every platform opens its screen with: the window and off-screen hosts, the
# renderer's draw backend, the event pump, the audio device, SDL2_ttf text with HarfBuzz kerning, and
# SDL's preference folder. What a platform decides (density, safe area, keys, where the window opens)
# comes from its SdlScreenPolicy.
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(PkgConfig REQUIRED)
# The shaper SDL2_ttf lays lines out with; the glyph atlas asks it for the same kerning.
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)

add_library(tilewick_platform_sdl STATIC
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlAudioDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlDrawBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlHostCore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlOffscreenHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlPreferencePath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlTextRasterizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlWindowHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShaperKerning.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowFit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowManager.cpp
)
target_include_directories(tilewick_platform_sdl PUBLIC ${PROJECT_SOURCE_DIR})
# SDL's headers are part of some of this folder's own headers (the draw backend's, the hosts' core).
target_link_libraries(tilewick_platform_sdl
  PUBLIC tilewick_platform SDL2::SDL2
  PRIVATE SDL2_ttf::SDL2_ttf PkgConfig::HARFBUZZ)
# Under X11 the window host asks the window system whether a window manager is there to carry out
# fullscreen.
if(NOT EMSCRIPTEN)
  find_package(X11 REQUIRED)
  target_link_libraries(tilewick_platform_sdl PRIVATE X11::X11)
endif()

# For tests and benchmarks of the backend: SDL's event queue filled as a window system fills it, and
# the floor window the game's frames and start-up are measured against.
add_library(tilewick_platform_sdl_testing STATIC ${CMAKE_CURRENT_LIST_DIR}/testing/FloorWindow.cpp
            ${CMAKE_CURRENT_LIST_DIR}/testing/SdlEventQueue.cpp)
target_link_libraries(tilewick_platform_sdl_testing PUBLIC tilewick_platform_sdl)
