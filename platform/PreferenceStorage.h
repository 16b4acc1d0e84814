#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tilewick::platform {

// Where the preferences store keeps its text between runs: a file in the per-user data folder on the
// desktop (FilePreferenceStorage), the browser's storage in a web build. The store decides what the
// text means; the storage only keeps it whole.
// Threads: main thread only.
class PreferenceStorage {
public:
    virtual ~PreferenceStorage() = default;

    // The text kept, or no result when there is nothing readable (never kept, or unreadable).
    virtual std::optional<std::string> Load() = 0;
    // Replaces what is kept with `text`, all at once: whenever it is interrupted, either the previous
    // text or the new one is kept. False (and the previous text kept) when it cannot be written.
    virtual bool Save(std::string_view text) = 0;
};

}  // namespace tilewick::platform
