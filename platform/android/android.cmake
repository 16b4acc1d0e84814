# What exists of the phone platform today: Android's haptic feedback constants, and the phone's screen
# policy and bundle on the SDL backend (built and tested here; the phone's services set needs the
# phone, see docs/android.md).
add_library(tilewick_platform_android STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AndroidPlatform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AndroidPolicy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HapticConstants.cpp
)
target_include_directories(tilewick_platform_android PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tilewick_platform_android PUBLIC tilewick_platform_sdl)
