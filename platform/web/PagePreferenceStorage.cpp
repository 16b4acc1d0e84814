#include "platform/web/PagePreferenceStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace tilewick::web {
namespace {

// clang-format off
EM_JS(int, StoreAvailable, (), {
    return Module.tilewickStore && Module.tilewickStore.available ? 1 : 0;
});

// The record's text as UTF-8 and its length in bytes (which counts any NUL it holds); no result when
// no record is kept.
EM_JS(char*, StoredText, (int* length), {
    var text = Module.tilewickStore && Module.tilewickStore.text;
    if (typeof text !== 'string') return 0;
    HEAP32[length >> 2] = lengthBytesUTF8(text);
    return allocateUTF8(text);
});

EM_JS(char*, AsideName, (), {
    return allocateUTF8(Module.tilewickStore.asideName);
});

// Hands `text` to the page, which tells tilewick_page_store_settled how the write ended, unless the
// storage that asked has gone by then.
EM_JS(void, StartWrite, (const char* text, int keepAside, void* storage), {
    var store = Module.tilewickStore;
    store.writer = storage;
    store.write(UTF8ToString(text), keepAside !== 0, function (outcome, keptAside) {
        if (store.writer === storage) Module._tilewick_page_store_settled(storage, outcome, keptAside ? 1 : 0);
    });
});

EM_JS(void, ForgetWriter, (void* storage), {
    var store = Module.tilewickStore;
    if (store && store.writer === storage) store.writer = 0;
});
// clang-format on

// Takes a string the page allocated.
std::string Taken(char* text, size_t length) {
    std::string taken(text, length);
    std::free(text);
    return taken;
}

}  // namespace

class PagePreferenceStorage final : public platform::PreferenceStorage {
public:
    // How the page counts the ends of a write (store.js).
    enum PageOutcome { PageWritten = 0, PageRefused = 1, PageFailed = 2 };

    PagePreferenceStorage() = default;
    PagePreferenceStorage(const PagePreferenceStorage&) = delete;
    PagePreferenceStorage& operator=(const PagePreferenceStorage&) = delete;
    ~PagePreferenceStorage() override { ForgetWriter(this); }

    std::optional<std::string> Load() override {
        int length = 0;
        char* text = StoredText(&length);
        if (!text) return std::nullopt;
        return Taken(text, static_cast<size_t>(length));
    }
    bool Save(std::string_view text) override { return SaveByUpdate(text); }
    Outcome Update(const Change& change) override {
        _keptAside.clear();
        // The page said why once; a write under way is the store's to wait for.
        if (!StoreAvailable() || _writing) return Outcome::Failed;
        const std::optional<std::string> kept = Load();
        const Rewrite rewrite = change(kept);
        if (kept && !rewrite.KeptUnreadable && *kept == rewrite.Text) return Outcome::Unchanged;
        _writing = true;
        StartWrite(rewrite.Text.c_str(), rewrite.KeptUnreadable ? 1 : 0, this);
        return Outcome::Pending;
    }
    void WhenSettled(SettledHandler handler) override { _settled = std::move(handler); }
    std::string KeptAside() const override { return _keptAside; }

    void Settle(int outcome, bool keptAside) {
        _writing = false;
        if (keptAside) {
            char* name = AsideName();
            _keptAside = Taken(name, std::strlen(name));
        }
        if (!_settled) return;
        switch (outcome) {
            case PageWritten:
                _settled(Settled::Written);
                break;
            case PageRefused:
                _settled(Settled::Refused);
                break;
            default:
                _settled(Settled::Failed);
                break;
        }
    }

private:
    bool _writing = false;
    SettledHandler _settled;
    std::string _keptAside;
};

std::unique_ptr<platform::PreferenceStorage> MakePagePreferenceStorage() {
    return std::make_unique<PagePreferenceStorage>();
}

}  // namespace tilewick::web

// The page's answer to StartWrite, from a callback of IndexedDB (never during a call into the game).
extern "C" EMSCRIPTEN_KEEPALIVE void tilewick_page_store_settled(void* storage, int outcome, int keptAside) {
    static_cast<tilewick::web::PagePreferenceStorage*>(storage)->Settle(outcome, keptAside != 0);
}
