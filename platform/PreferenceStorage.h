#pragma once

#include <functional>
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
    // What a writer makes of the text kept now (no result: nothing readable is kept).
    using Change = std::function<std::string(const std::optional<std::string>& kept)>;

    virtual ~PreferenceStorage() = default;

    // The text kept, or no result when there is nothing readable (never kept, or unreadable).
    virtual std::optional<std::string> Load() = 0;
    // Replaces what is kept with `text`, all at once: whenever it is interrupted, either the previous
    // text or the new one is kept. False (and the previous text kept) when it cannot be written.
    virtual bool Save(std::string_view text) = 0;
    // Replaces what is kept with what `change` makes of the text kept at this moment, with no other
    // writer of the same storage in between (a storage that other processes share makes them wait),
    // and as atomically as Save. `change` runs at most once; not at all when the storage cannot be
    // reached. False when nothing was written. The default suits a storage with a single writer.
    virtual bool Update(const Change& change) { return Save(change(Load())); }
    // Why the last Save or Update failed, beginning with where the text is kept (for a warning such as
    // "cannot save preferences in <this>"); empty when there is nothing to report.
    virtual std::string LastFailure() const { return {}; }
};

}  // namespace tilewick::platform
