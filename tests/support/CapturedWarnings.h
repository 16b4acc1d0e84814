#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/Services.h"

namespace tilewick::testing {

// The warnings of a services set, kept for a test to read: Capture gives the set a log that keeps
// them here. Warnings may come from any thread.
class CapturedWarnings {
public:
    void Capture(platform::Services& services) {
        services.Logger = std::make_unique<platform::Log>([this](std::string_view message) {
            std::lock_guard lock(_mutex);
            _warnings.emplace_back(message);
        });
    }
    std::vector<std::string> All() const {
        std::lock_guard lock(_mutex);
        return _warnings;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _warnings.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _warnings;
};

}  // namespace tilewick::testing
