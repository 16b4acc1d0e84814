# The desktop platform: its screen policy (the phone-shaped play area, density 0, the keyboard's keys,
# the first window), the window's place kept between runs, the services set with file preferences, and
# the bundle the App opens with (DesktopStartup.h).
add_library(tilewick_platform_desktop STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DesktopPolicy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopStartup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoredWindowPlace.cpp
)
target_include_directories(tilewick_platform_desktop PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tilewick_platform_desktop PUBLIC tilewick_platform_sdl)

# What makes requests and checks what they bring: the libcurl web client and OpenSSL's file digest.
# Linked into the tool and the tests; the desktop game makes no request and links none of it (its
# services set has the engine's stand-ins).
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
add_library(tilewick_platform_net STATIC
  ${CMAKE_CURRENT_LIST_DIR}/net/CurlWebClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net/CurlWebRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net/Digest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net/UseNetwork.cpp
)
target_include_directories(tilewick_platform_net PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(tilewick_platform_net PRIVATE TILEWICK_VERSION_NAME="${PROJECT_VERSION}")
target_link_libraries(tilewick_platform_net PUBLIC tilewick_platform PRIVATE CURL::libcurl OpenSSL::Crypto)
