# The browser platform (emscripten only): the page's screen policy (its density and safe-area insets),
# the page's services set with preferences kept in IndexedDB, and the bundle the web game opens with.
add_library(tilewick_platform_web STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageHaptics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageLoop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageNetwork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PagePolicy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PagePreferenceStorage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageRelease.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageStatus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageWebClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServiceWorkerUpdate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebPlatform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebServices.cpp
)
target_include_directories(tilewick_platform_web PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tilewick_platform_web PUBLIC tilewick_platform_sdl tilewick_web_layout)
