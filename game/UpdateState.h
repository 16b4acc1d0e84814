#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

namespace tilewick {

// What the self-updater has to offer, as the update pill shows it. Stored as an int.
enum class UpdateState : int32_t {
    None = 0,             // nothing to offer; the pill is hidden
    Available = 1,        // a newer release is known but not downloaded; a tap downloads it
    Downloading = 2,      // the package is downloading
    Ready = 3,            // a verified package is in the cache; a tap installs it
    NeedsPermission = 4,  // the app may not install packages; the system settings were opened
    Installing = 5,       // the installer component is installing; its status is polled
};

// The state's name as written above ("Available"); "None" for a value outside them.
constexpr std::string_view UpdateStateName(UpdateState state) {
    constexpr std::string_view Names[] = {"None",  "Available",       "Downloading",
                                          "Ready", "NeedsPermission", "Installing"};
    const auto index = static_cast<uint32_t>(state);
    return index < std::size(Names) ? Names[index] : Names[0];
}

}  // namespace tilewick
