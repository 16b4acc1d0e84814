#include "platform/web/PagePreferenceStorage.h"

#include <emscripten.h>

#include "platform/FilePreferenceStorage.h"

namespace tilewick::web {
namespace {

// clang-format off
EM_JS(void, SaveToIndexedDb, (), {
    if (Module.tilewickSavePreferences) Module.tilewickSavePreferences();
});
// clang-format on

class PagePreferenceStorage final : public platform::PreferenceStorage {
public:
    explicit PagePreferenceStorage(std::filesystem::path folder) : _file(std::move(folder)) {}

    std::optional<std::string> Load() override { return _file.Load(); }
    bool Save(std::string_view text) override { return SaveByUpdate(text); }
    // IndexedDB hears of a write only: a flush that changes nothing costs the page no transaction.
    Outcome Update(const Change& change) override {
        const Outcome outcome = _file.Update(change);
        if (outcome == Outcome::Written) SaveToIndexedDb();
        return outcome;
    }
    std::string LastFailure() const override { return _file.LastFailure(); }
    std::string KeptAside() const override { return _file.KeptAside(); }

private:
    platform::FilePreferenceStorage _file;
};

}  // namespace

std::unique_ptr<platform::PreferenceStorage> MakePagePreferenceStorage(std::filesystem::path folder) {
    return std::make_unique<PagePreferenceStorage>(std::move(folder));
}

}  // namespace tilewick::web
