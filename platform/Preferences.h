#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tilewick::platform {

// Persistent signed 32-bit integers by string key (keys are case-sensitive). Changes stay in memory
// until Flush writes the whole store at once; a missing, cut-short or corrupt file reads as an empty
// store, so every key takes its default, and the next Flush replaces it.
// Threads: main thread only.
class Preferences {
public:
    // The store's file inside its folder.
    static constexpr std::string_view FileName = "preferences.txt";

    // Loads the store kept in `folder` (the per-user data folder; tests use a temporary one). The
    // folder is created on the first Flush.
    explicit Preferences(std::filesystem::path folder);

    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    void SetInt(std::string_view key, int32_t value);
    bool HasKey(std::string_view key) const;

    // Writes the whole store atomically: a temporary file beside the store is written and synced,
    // then renamed over the store, and the folder is synced. A crash at any moment leaves either the
    // previous store or the new one. Returns false (and leaves the previous file) when the folder or
    // the file cannot be written.
    bool Flush();

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _folder;
    std::filesystem::path _path;
    std::map<std::string, int32_t, std::less<>> _values;
};

}  // namespace tilewick::platform
