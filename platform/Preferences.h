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
#include <vector>

namespace tilewick::platform {

// Persistent signed 32-bit integers by string key (keys are case-sensitive). Changes stay in memory
// until Flush hands them to the storage. A store that is missing, cut short or corrupt when loaded
// reads as an empty one, so every key takes its default; a flush then starts a new store, and a
// storage that can (FilePreferenceStorage) keeps the unreadable one aside first, so that what it held
// can still be recovered by hand.
//
// Several processes (two copies of the game) may share one storage. Each change is kept as an
// operation until a flush succeeds, and every flush applies this store's operations, in the order they
// were made, on top of what is kept at that moment: SetInt puts a value (each key is last-writer-wins),
// AddInt and RaiseInt put a difference, so counts kept by two processes add up, and a flush that fails
// leaves differences behind, never values that would undo what the other process kept meanwhile. When
// what is kept at a flush is missing or unreadable (the file was removed or damaged while the game
// ran), the flush starts from the values in memory instead, so it writes all of them back.
//
// A storage that writes in the background (the page's) keeps the same rule: the operations that went
// into a write stay until it lands, and are dropped then; a write refused because another writer kept
// something first is flushed again at once on top of what that writer kept; a write that failed leaves
// them for the next flush. One write is under way at a time: a flush asked for meanwhile follows it.
// Threads: main thread only.
class Preferences {
public:
    // The store's file inside its folder, on the desktop.
    static constexpr std::string_view FileName = FilePreferenceStorage::FileName;

    // Receives the store's warnings, each a line beginning with "[Tilewick] ".
    using WarningSink = std::function<void(std::string_view message)>;

    // Loads the store kept in `storage`. Through `warn` goes, once for the store's life, the first
    // failure to write it (where the store is kept and why), and once the first unreadable store a
    // flush kept aside (where the copy is); later ones are not reported.
    explicit Preferences(std::unique_ptr<PreferenceStorage> storage, WarningSink warn = {});
    // Loads the store kept in a file in `folder` (FilePreferenceStorage; an empty folder: none was
    // found, the store lives in memory only and its flushes fail without a warning).
    explicit Preferences(std::filesystem::path folder, WarningSink warn = {});
    // The storage tells this store how its writes end, so the store stays where it was made.
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    // Sets `key` to `value`, whatever is kept under it at the next flush.
    void SetInt(std::string_view key, int32_t value);
    // Adds `amount` to the value kept under `key` at the next flush (an absent key counts as 0),
    // stopping at the ends of the 32-bit range: stored values come from a file anyone can edit.
    void AddInt(std::string_view key, int32_t amount);
    // Raises the value kept under `key` at the next flush (an absent key counts as 0) to at least
    // `floor`.
    void RaiseInt(std::string_view key, int32_t floor);
    bool HasKey(std::string_view key) const;

    // Writes this store's changes over what is kept now, atomically: a crash at any moment leaves
    // either the previous store or the new one; when that changes nothing, nothing is written.
    // Afterwards GetInt also sees what other processes kept. Returns false (the previous store stays;
    // the changes stay in memory and go with the next flush) when it cannot be written; true when it
    // was written, or handed to a storage that writes in the background (whose failure later leaves
    // the changes for the next flush in the same way).
    bool Flush();

    // A flush with changes decided on what is kept at that moment, with no other writer of the storage
    // in between: `change` runs once, with GetInt reading what is kept now with this store's earlier
    // changes on top (the values in memory when the storage cannot be reached or keeps nothing
    // readable), and makes its changes with AddInt and RaiseInt. A change derived from what it read must
    // not go through SetInt: should this flush fail, that value would win over what another process
    // keeps by the next one. While a write in the background is under way, `change` reads the values
    // in memory and its changes go with the flush that follows that write. Returns what Flush returns.
    bool Update(const std::function<void(Preferences&)>& change);

private:
    using Values = std::map<std::string, int32_t, std::less<>>;

    // One change of a key, as it goes on top of the value kept when it is flushed.
    struct Operation {
        enum class Kind { Set, Add, Raise };
        Kind What;
        int32_t Value;
        uint64_t Number;  // counts the operations made, from 1, so a write knows which ones it took

        // The value after this operation, on `kept` (no result: the key is absent).
        int32_t On(std::optional<int32_t> kept) const;
    };

    // Applies `operation` to the value in memory and keeps it for the next flush.
    void Record(std::string_view key, Operation operation);
    // Puts the unflushed operations on top of the values of `kept` and returns true; when `kept` is
    // absent or unreadable, returns false and the values in memory stay as they are (the operations
    // are already applied to them).
    bool Rebase(const std::optional<std::string>& kept);
    // Ends the write under way in the background (Outcome::Pending) as the storage says.
    void Settle(PreferenceStorage::Settled settled);
    // Forgets the operations numbered up to `last`: they are kept now.
    void DropKeptUpTo(uint64_t last);
    // Warns about what the storage says it kept aside, or why it failed.
    void ReportKeptAside();
    void ReportFailure();
    // Passes `message` on unless `warned` says it was passed on before.
    void WarnOnce(bool& warned, const std::string& message);

    std::unique_ptr<PreferenceStorage> _storage;
    Values _values;
    // The operations made since the last successful flush, in order, by key. A SetInt replaces the
    // ones before it, which it makes of no account.
    std::map<std::string, std::vector<Operation>, std::less<>> _unflushed;
    uint64_t _lastNumber = 0;
    // The last operation that went into the write under way in the background (none: no write is).
    std::optional<uint64_t> _writingUpTo;
    // A flush was asked for while that write was under way.
    bool _flushAgain = false;
    WarningSink _warn;
    bool _warnedFailure = false;
    bool _warnedKeptAside = false;
};

}  // namespace tilewick::platform
