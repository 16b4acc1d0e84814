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
    };

    virtual ~PreferenceStorage() = default;

    // The text kept, or no result when there is nothing readable (never kept, or unreadable).
    virtual std::optional<std::string> Load() = 0;
    // Replaces what is kept with `text`, all at once: whenever it is interrupted, either the previous
    // text or the new one is kept. False (and the previous text kept) when it cannot be written.
    virtual bool Save(std::string_view text) = 0;
    // Replaces what is kept with what `change` makes of the text kept at this moment, with no other
    // writer of the same storage in between (a storage that other processes share makes them wait),
    // and as atomically as Save. Writes nothing when that is the text kept already. `change` runs at
    // most once; not at all when the storage cannot be reached. The default suits a storage with a
    // single writer that has no room to keep anything aside.
    virtual Outcome Update(const Change& change);
    // Why the last Save or Update failed, beginning with where the text is kept (for a warning such as
    // "cannot save preferences in <this>"); empty when there is nothing to report.
    virtual std::string LastFailure() const { return {}; }
    // Where the last Update put the unreadable text it found, for a person to open (empty when it put
    // nothing aside).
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
