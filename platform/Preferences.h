#pragma once

#include "platform/FilePreferenceStorage.h"
#include "platform/PreferenceStorage.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tilewick::platform {

// Persistent signed 32-bit integers by string key (keys are case-sensitive). Changes stay in memory
// until Flush hands the whole store to its storage at once; a missing, cut-short or corrupt store reads
// as an empty one, so every key takes its default, and the next Flush replaces it.
// Threads: main thread only.
class Preferences {
public:
    // The store's file inside its folder, on the desktop.
    static constexpr std::string_view FileName = FilePreferenceStorage::FileName;

    // Loads the store kept in `storage`.
    explicit Preferences(std::unique_ptr<PreferenceStorage> storage);
    // Loads the store kept in a file in `folder` (FilePreferenceStorage).
    explicit Preferences(std::filesystem::path folder);

    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    void SetInt(std::string_view key, int32_t value);
    bool HasKey(std::string_view key) const;

    // Writes the whole store atomically (PreferenceStorage::Save): a crash at any moment leaves either
    // the previous store or the new one. Returns false (and leaves the previous store) when it cannot
    // be written.
    bool Flush();

private:
    std::unique_ptr<PreferenceStorage> _storage;
    std::map<std::string, int32_t, std::less<>> _values;
};

}  // namespace tilewick::platform
