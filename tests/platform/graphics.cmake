# Tests of the graphics half of the engine layer, on the real SDL2 backend (each test sets the video
# driver it uses).
find_package(SDL2 REQUIRED)

# Under the dummy driver (SDL's software renderer): everything but the GPU path.
add_executable(platform_gfx_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/DesktopStartupTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SceneTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SpriteTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/UiLayoutTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/UiLabelTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TextAtlasTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/InputTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/LayeringTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/LayerPlanTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/FrameLoopTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/DesktopWindowTest.cpp
)
target_link_libraries(platform_gfx_tests PRIVATE tilewick_platform_desktop tilewick_platform_android
                      tilewick_platform_sdl_testing GTest::gtest_main)
target_compile_definitions(platform_gfx_tests PRIVATE TILEWICK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
gtest_discover_tests(platform_gfx_tests DISCOVERY_TIMEOUT 60)

# Off-screen rendering through Mesa's OpenGL (and the demo PNG). Mesa keeps a few allocations until
# its driver is unloaded, where LeakSanitizer can no longer name them, so leak checking is off for
# this program only; the same code runs leak-checked above under the dummy driver.
add_executable(platform_gfx_offscreen_tests ${CMAKE_CURRENT_SOURCE_DIR}/SdlOffscreenTest.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/AtlasOffscreenTest.cpp)
target_link_libraries(platform_gfx_offscreen_tests PRIVATE tilewick_demo tilewick_platform_desktop
                      GTest::gtest_main)
target_compile_definitions(platform_gfx_offscreen_tests PRIVATE TILEWICK_DEMO_PATH="$<TARGET_FILE:tilewick-demo>")
add_dependencies(platform_gfx_offscreen_tests tilewick-demo)
gtest_discover_tests(platform_gfx_offscreen_tests DISCOVERY_TIMEOUT 60
                     PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")

# What links keeps the layers apart: the engine's library needs no symbol of SDL, SDL2_ttf, libcurl
# and the like (read with nm).
add_test(NAME LayeringTest.TheEngineLibraryNeedsNoBackendSymbol
         COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:tilewick_platform>
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/EngineSymbols.cmake)
