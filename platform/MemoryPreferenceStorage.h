#pragma once

#include "platform/PreferenceStorage.h"

namespace tilewick::platform {

// Preferences kept in memory for this run only: what a run gets that is told to keep nothing (the
// tool's commands, the tests).
// Threads: main thread only.
class MemoryPreferenceStorage final : public PreferenceStorage {
public:
    std::optional<std::string> Load() override { return _text; }
    bool Save(std::string_view text) override {
        _text = std::string(text);
        return true;
    }

private:
    std::optional<std::string> _text;
};

}  // namespace tilewick::platform
