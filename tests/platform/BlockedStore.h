#pragma once

#include "platform/FilePreferenceStorage.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace tilewick::platform::test {

// Makes the preferences file in a folder impossible to write while it lives, for root too (permissions
// would not stop root): the file is moved out of the way and an empty folder takes its path, so a
// flush reads nothing there and cannot rename a new store over it. Puts the file back when it goes.
class BlockedStore {
public:
    explicit BlockedStore(const std::filesystem::path& folder)
        : _store(folder / std::string(FilePreferenceStorage::FileName)), _held(folder / "held-store") {
        std::filesystem::rename(_store, _held);
        std::filesystem::create_directory(_store);
    }
    ~BlockedStore() {
        std::error_code ignored;
        std::filesystem::remove(_store, ignored);
        std::filesystem::rename(_held, _store, ignored);
    }
    BlockedStore(const BlockedStore&) = delete;
    BlockedStore& operator=(const BlockedStore&) = delete;

private:
    std::filesystem::path _store;
    std::filesystem::path _held;
};

}  // namespace tilewick::platform::test
