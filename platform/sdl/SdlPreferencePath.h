#pragma once

#include <filesystem>

namespace tilewick::platform {

// The per-user data folder that SDL gives the game (on Linux $XDG_DATA_HOME/fenwoodhale/tilewick/,
// created by SDL), or no path when SDL cannot give one.
// Threads: main thread only.
std::filesystem::path SdlPreferencePath();

}  // namespace tilewick::platform
