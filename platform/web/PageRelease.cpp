#include "platform/web/PageRelease.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/PhoneError.h"

namespace tilewick::web {
namespace {

// clang-format off
// The page's version code, or -1 when it names none (codes are 1 or more).
EM_JS(int, ReleaseCode, (), {
    var release = window.tilewickUpdate && window.tilewickUpdate.release;
    return release && Number.isInteger(release.versionCode) ? release.versionCode : -1;
});

EM_JS(char*, ReleaseName, (), {
    var release = window.tilewickUpdate && window.tilewickUpdate.release;
    return release && typeof release.versionName === 'string' ? allocateUTF8(release.versionName) : 0;
});
// clang-format on

}  // namespace

int32_t PageRelease::VersionCode() {
    const int code = ReleaseCode();
    if (code < 0) throw platform::PhoneError("this page names no release");
    return code;
}

std::optional<std::string> PageRelease::VersionName() {
    char* name = ReleaseName();
    if (name == nullptr) return std::nullopt;
    std::string copy(name);
    std::free(name);
    return copy;
}

}  // namespace tilewick::web
