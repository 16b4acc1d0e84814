#pragma once

#include <optional>
#include <string>

#include "platform/InstalledApp.h"

namespace tilewick::web {

// The release this page is, as the build wrote it into the page (update.js): its version code and
// name. The page's files, not the compiled game, carry them, so one compiled game can be released
// under several. Main thread only.
class PageRelease final : public platform::InstalledApp {
public:
    // Throws PhoneError when the page names no release.
    int32_t VersionCode() override;
    // None when the page names no release.
    static std::optional<std::string> VersionName();
};

}  // namespace tilewick::web
