#include "app/web/PagePreferenceStorage.h"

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
    bool Save(std::string_view text) override { return Kept(_file.Save(text)); }
    bool Update(const Change& change) override { return Kept(_file.Update(change)); }
    std::string LastFailure() const override { return _file.LastFailure(); }

private:
    static bool Kept(bool written) {
        if (written) SaveToIndexedDb();
        return written;
    }

    platform::FilePreferenceStorage _file;
};

}  // namespace

std::unique_ptr<platform::PreferenceStorage> MakePagePreferenceStorage(std::filesystem::path folder) {
    return std::make_unique<PagePreferenceStorage>(std::move(folder));
}

}  // namespace tilewick::web
