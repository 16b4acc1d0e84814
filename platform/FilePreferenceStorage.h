#pragma once

#include "platform/PreferenceStorage.h"

#include <filesystem>
#include <string_view>

namespace tilewick::platform {

// The preferences kept in one file of a folder (the per-user data folder; tests use a temporary one).
// Save writes a temporary file beside it, syncs it, renames it over the store and syncs the folder, so
// a crash at any moment leaves the previous store or the new one; the folder is created on the first
// Save.
// Threads: main thread only.
class FilePreferenceStorage final : public PreferenceStorage {
public:
    static constexpr std::string_view FileName = "preferences.txt";

    explicit FilePreferenceStorage(std::filesystem::path folder);

    std::optional<std::string> Load() override;
    bool Save(std::string_view text) override;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _folder;
    std::filesystem::path _path;
};

}  // namespace tilewick::platform
