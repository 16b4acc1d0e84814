# The desktop's start-up (platform/sdl/DesktopStartup): the desktop's services set, and an App on the
# SDL host with that set installed. Used by the game, the tool, the test harnesses and the benchmarks.
find_package(SDL2 REQUIRED)

add_library(tilewick_platform_desktop STATIC ${CMAKE_CURRENT_LIST_DIR}/sdl/DesktopStartup.cpp)
target_include_directories(tilewick_platform_desktop PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tilewick_platform_desktop PUBLIC tilewick_platform_services tilewick_platform_gfx)
