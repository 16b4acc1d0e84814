#pragma once

#include <string_view>

namespace tilewick::web {

// What the page shows of the game's updates, for its tests and tools: Module.tilewickStatus, a frozen
// object {versionCode, versionName (the running release's), updateState (its name, "Available"),
// progress (0..1), offeredVersion (the name of the release on offer, "" for none)}, replaced whenever
// the game reports a change, which also fires a "tilewickstatus" event on the window with the object
// as its detail. Main thread only.
void ShowUpdateStatus(std::string_view state, float progress, std::string_view offeredVersion);

}  // namespace tilewick::web
