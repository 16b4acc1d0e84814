#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tilewick::platform {

// Where the preferences store keeps its text between runs: a file in the per-user data folder on the
// desktop (FilePreferenceStorage), the browser's IndexedDB in a web build. The store decides what the
// text means; the storage only keeps it whole.
//
// A storage writes at once, or, where the platform cannot wait for a write (the browser's storage
// answers later), in the background: Update answers Pending and the write's end comes later through
// the handler given to WhenSettled. A write in the background still starts from the text kept: it
// lands only when what is kept is still the text its change was given, and is refused otherwise.
// Threads: main thread only.
class PreferenceStorage {
public:
    // What a writer makes of the text kept now.
    struct Rewrite {
        std::string Text;  // to keep from now on
        // The text the writer was given means nothing to it (damaged, or another version's): a storage
        // that can keeps it aside before `Text` replaces it.
        bool KeptUnreadable = false;
    };
    // What a writer makes of the text kept now (no result: nothing readable is kept).
    using Change = std::function<Rewrite(const std::optional<std::string>& kept)>;

    // What an Update did.
    enum class Outcome {
        Failed,     // nothing was written; what was kept stays
        Unchanged,  // the new text is the text kept, so nothing needed writing
        Written,
        // Handed over: the write goes on in the background and its end is told to the settled handler.
        Pending,
    };
    // How a write that Update answered Pending ended.
    enum class Settled {
        Written,
        // Another writer kept a new text after the one the change was given, so nothing was written;
        // Load now gives that writer's text, for the writer to try again on top of it.
        Refused,
        Failed,  // nothing was written; what was kept stays
    };
    // Told how each pending write ended, once for each, later, never from inside a call to the storage.
    using SettledHandler = std::function<void(Settled)>;

    virtual ~PreferenceStorage() = default;

    // The text kept, or no result when there is nothing readable (never kept, or unreadable).
    virtual std::optional<std::string> Load() = 0;
    // Replaces what is kept with `text`, all at once: whenever it is interrupted, either the previous
    // text or the new one is kept. False (and the previous text kept) when it cannot be written.
    virtual bool Save(std::string_view text) = 0;
    // Replaces what is kept with what `change` makes of the text kept at this moment, with no other
    // writer of the same storage in between (a storage that other processes share makes them wait),
    // and as atomically as Save; or starts that write in the background and answers Pending (one at a
    // time: the next Update waits for its end). Writes nothing when that is the text kept already.
    // `change` runs at most once; not at all when the storage cannot be reached. The default suits a
    // storage with a single writer that has no room to keep anything aside.
    virtual Outcome Update(const Change& change);
    // Where to tell how pending writes end. Storages that never answer Pending need not keep it.
    virtual void WhenSettled(SettledHandler handler) { (void)handler; }
    // Why the last Save, Update or pending write failed, beginning with where the text is kept (for a
    // warning such as "cannot save preferences in <this>"); empty when there is nothing to report.
    virtual std::string LastFailure() const { return {}; }
    // Where the last Update or pending write put the unreadable text it found, for a person to open
    // (empty when it put nothing aside).
    virtual std::string KeptAside() const { return {}; }

protected:
    // Save as an Update, for a storage whose writes all go through Update: `text` whatever is kept.
    bool SaveByUpdate(std::string_view text) {
        return Update([text](const std::optional<std::string>&) { return Rewrite{std::string(text)}; }) !=
               Outcome::Failed;
    }
};

inline PreferenceStorage::Outcome PreferenceStorage::Update(const Change& change) {
    const std::optional<std::string> kept = Load();
    const Rewrite rewrite = change(kept);
    if (kept == rewrite.Text) return Outcome::Unchanged;
    return Save(rewrite.Text) ? Outcome::Written : Outcome::Failed;
}

}  // namespace tilewick::platform
