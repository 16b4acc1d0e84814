// The preferences reader on any stored text. The store checks a hash of its body, so random text
// rarely gets past the header: an odd first byte makes the rest of the input a body under a correct
// header, as a store that was written whole and then edited would be.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/Fnv1a.h"
#include "platform/Preferences.h"

namespace {

using tilewick::fuzz::Require;
using tilewick::platform::Preferences;
using tilewick::platform::PreferenceStorage;

// Keeps the text in memory; the store it serves reads and writes nothing else.
class MemoryStorage final : public PreferenceStorage {
public:
    explicit MemoryStorage(std::optional<std::string> kept) : _kept(std::move(kept)) {}
    std::optional<std::string> Load() override { return _kept; }
    bool Save(std::string_view text) override {
        _kept = std::string(text);
        return true;
    }
    const std::optional<std::string>& Kept() const { return _kept; }

private:
    std::optional<std::string> _kept;
};

// Loads `text`, then flushes: the text the store writes back.
std::string Rewritten(std::optional<std::string> text, void (*change)(Preferences&) = nullptr) {
    auto storage = std::make_unique<MemoryStorage>(std::move(text));
    const MemoryStorage& kept = *storage;
    Preferences store(std::move(storage));
    (void)store.GetInt("tilewick.stats.best", 0);
    (void)store.HasKey("tilewick.sound");
    if (change) change(store);
    Require(store.Flush(), "a flush into memory succeeds");
    return kept.Kept().value_or("");
}

// The store's header line ("<magic> <hash> <length>"), taken from what an empty store writes.
std::string Magic() {
    const std::string empty = Rewritten(std::nullopt);
    return empty.substr(0, empty.find(' '));
}

std::string UnderHeader(std::string_view body) {
    static const std::string magic = Magic();
    char header[64];
    std::snprintf(header, sizeof header, " %016llx %zu\n",
                  static_cast<unsigned long long>(tilewick::platform::Fnv1a::Of(body)), body.size());
    return magic + header + std::string(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string text = (data[0] & 1) != 0 ? UnderHeader(rest) : std::string(rest);

    // What the store writes back reads back as itself, and a value set on top survives.
    const std::string once = Rewritten(text);
    Require(Rewritten(once) == once, "a store written back reads back the same");
    const std::string changed = Rewritten(text, [](Preferences& store) { store.SetInt("fuzz=%\n", -7); });
    auto storage = std::make_unique<MemoryStorage>(changed);
    const Preferences reread(std::move(storage));
    Require(reread.GetInt("fuzz=%\n", 0) == -7, "a value set and flushed reads back");
    return 0;
}
