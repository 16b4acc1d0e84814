#pragma once

#include "platform/PreferenceStorage.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tilewick::platform {

// The preferences kept in one file of a folder (the per-user data folder; tests use a temporary one).
//
// Reading trusts nothing about what lies at the file's path: anything but a regular file of at most
// MaxFileBytes (a folder, a FIFO, a device, a dangling or looping link, a huge file) reads as nothing
// kept, without blocking and without reading it.
//
// Writing goes through a temporary file with a unique name beside the store, synced and renamed over
// it, then the folder is synced, so a crash at any moment leaves the previous store or the new one; the
// folder is created on the first write. Several processes (two copies of the game) may share the
// folder: Update holds an advisory lock on LockFileName from reading the store to renaming the new one,
// so what another process wrote meanwhile is the text the change starts from.
//
// A store is never lost to a write: a regular file at the store's path that cannot be read (larger
// than MaxFileBytes, or text the change could not understand) is first renamed to UnreadableFileName,
// under the same lock, in place of the one kept aside before, so that a person can still recover it;
// when that rename fails, nothing is written. Anything else at the path (a folder, a FIFO, a link to a
// device) is replaced where a rename can replace it. A text equal to the one kept is not written again.
//
// An empty folder means there is none: nothing is read or written anywhere (never the working folder),
// every write fails, and LastFailure stays empty, since whoever found no folder says why.
// Threads: main thread only.
class FilePreferenceStorage final : public PreferenceStorage {
public:
    static constexpr std::string_view FileName = "preferences.txt";
    // Stays in the folder for good: removing it would let two processes lock different files.
    static constexpr std::string_view LockFileName = "preferences.lock";
    // The last unreadable store, kept aside; a later one replaces it.
    static constexpr std::string_view UnreadableFileName = "preferences.unreadable.txt";
    // The store holds a few hundred bytes; anything larger at its path is not read at all.
    static constexpr size_t MaxFileBytes = size_t{1} << 20;

    explicit FilePreferenceStorage(std::filesystem::path folder);

    std::optional<std::string> Load() override;
    bool Save(std::string_view text) override;
    Outcome Update(const Change& change) override;
    std::string LastFailure() const override;
    std::string KeptAside() const override;

private:
    // Returns Failed after noting `reason` as the last failure.
    Outcome Fail(std::string reason);

    std::filesystem::path _folder;
    std::filesystem::path _path;
    std::filesystem::path _asidePath;
    std::string _failure;
    std::string _keptAside;
};

}  // namespace tilewick::platform
