#pragma once

#include "platform/FilePreferenceStorage.h"
#include "platform/PreferenceStorage.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tilewick::platform {

// Persistent signed 32-bit integers by string key (keys are case-sensitive). Changes stay in memory
// until Flush hands them to the storage; a store that is missing, cut short or corrupt when loaded
// reads as an empty one, so every key takes its default, and the next Flush replaces it.
//
// Several processes (two copies of the game) may share one storage: a flush starts from what is kept
// at that moment and puts on top only the keys this store set since its last successful flush, so a key
// last written by the other process keeps its value (each key is last-writer-wins). Update goes one
// step further for values derived from kept ones, such as counts. When what is kept at a flush is
// missing or unreadable (the file was removed or damaged while the game ran), the flush starts from
// the values in memory instead, so it writes all of them back.
// Threads: main thread only.
class Preferences {
public:
    // The store's file inside its folder, on the desktop.
    static constexpr std::string_view FileName = FilePreferenceStorage::FileName;

    // Receives the store's one warning, a line beginning with "[Tilewick] ".
    using WarningSink = std::function<void(std::string_view message)>;

    // Loads the store kept in `storage`. The first failure to write it is reported through `warn`
    // (where the store is kept and why), once for the store's life; later failures are not.
    explicit Preferences(std::unique_ptr<PreferenceStorage> storage, WarningSink warn = {});
    // Loads the store kept in a file in `folder` (FilePreferenceStorage; an empty folder: none was
    // found, the store lives in memory only and its flushes fail without a warning).
    explicit Preferences(std::filesystem::path folder, WarningSink warn = {});

    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    void SetInt(std::string_view key, int32_t value);
    bool HasKey(std::string_view key) const;

    // Writes this store's changes over what is kept now, atomically: a crash at any moment leaves
    // either the previous store or the new one. Afterwards GetInt also sees what other processes kept.
    // Returns false (the previous store stays; the changes stay in memory and go with the next flush)
    // when it cannot be written.
    bool Flush();

    // A flush with a change made in between, with no other writer of the storage in between: `change`
    // reads the values kept now (this store's unflushed changes on top) with GetInt and sets what it
    // derives from them with SetInt. So counts kept by two processes add up instead of one flush
    // undoing the other. When the storage cannot be reached or keeps nothing readable, `change` runs on the
    // values in memory.
    // Returns what Flush returns.
    bool Update(const std::function<void(Preferences&)>& change);

private:
    using Values = std::map<std::string, int32_t, std::less<>>;

    // The values of `kept` with the unflushed changes on top; when `kept` is absent or unreadable, the
    // values in memory stay as they are (the unflushed changes are already among them).
    void Rebase(const std::optional<std::string>& kept);
    void WarnOnce();

    std::unique_ptr<PreferenceStorage> _storage;
    Values _values;
    // The keys set since the last successful flush, with their values.
    Values _unflushed;
    WarningSink _warn;
    bool _warned = false;
};

}  // namespace tilewick::platform
