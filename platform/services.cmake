# The services half of the engine layer: audio output and mixer, preferences, the interfaces of web
# requests and the file digest (their desktop implementations are in net.cmake), routines,
# worker tasks, JSON reader, log, random source, clocks, app info, the phone services, and the Services
# set the game reaches them through.
find_package(SDL2 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(Threads REQUIRED)

add_library(tilewick_platform_services STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AppInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioClip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioVoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilePreferenceStorage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhoneServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Preferences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RandomSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Routine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoutineHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoredWindowPlace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UnavailableWebClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkerPool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/android/HapticConstants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl/SdlAudioDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl/SdlPreferencePath.cpp
)
target_include_directories(tilewick_platform_services PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(tilewick_platform_services PRIVATE TILEWICK_VERSION_NAME="${PROJECT_VERSION}")
target_link_libraries(tilewick_platform_services
  PUBLIC Threads::Threads
  PRIVATE SDL2::SDL2 nlohmann_json::nlohmann_json)

# The scripted phone: for tests and the tool, never for the game.
add_library(tilewick_platform_testing STATIC
  ${CMAKE_CURRENT_LIST_DIR}/testing/ScriptedPhone.cpp
)
target_link_libraries(tilewick_platform_testing PUBLIC tilewick_platform_services)
