#pragma once

#include <filesystem>
#include <string>

namespace tilewick::platform {

// The per-user data folder that SDL gives the game (on Linux $XDG_DATA_HOME/fenwoodhale/tilewick/,
// created by SDL), or an empty path when SDL cannot give one, with SDL's reason in `problem` (it names
// the folder when the folder could not be made).
// Threads: main thread only.
std::filesystem::path SdlPreferencePath(std::string& problem);

}  // namespace tilewick::platform
