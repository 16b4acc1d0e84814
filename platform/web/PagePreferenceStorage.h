#pragma once

#include <filesystem>
#include <memory>

#include "platform/PreferenceStorage.h"

namespace tilewick::web {

// The preferences in a page: the file store of the desktop, in SDL's preference folder, which the page
// mounts from IndexedDB before the game starts (pre.js); every write that lands is handed to IndexedDB
// at once, so closing the tab right after a flush keeps it. Main thread only.
std::unique_ptr<platform::PreferenceStorage> MakePagePreferenceStorage(std::filesystem::path folder);

}  // namespace tilewick::web
