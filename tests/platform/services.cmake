# Tests of the services half of the engine layer. The web tests run a real HTTP server on 127.0.0.1.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

add_executable(platform_services_tests
  ${CMAKE_CURRENT_LIST_DIR}/BackgroundWritesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DigestTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonReaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MixerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreferencesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoutineTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlAudioDeviceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServicesBasicsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoredWindowPlaceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebClientTest.cpp
)
target_include_directories(platform_services_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(platform_services_tests PRIVATE TILEWICK_TEST_PROJECT_VERSION="${PROJECT_VERSION}")
target_link_libraries(platform_services_tests PRIVATE
  tilewick_platform_testing tilewick_platform_net tilewick_platform_desktop PkgConfig::HTTPLIB GTest::gtest_main)
gtest_discover_tests(platform_services_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
