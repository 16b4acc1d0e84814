#include "platform/web/PageStatus.h"

#include <emscripten.h>

#include <string>

namespace tilewick::web {
namespace {

// clang-format off
EM_JS(void, PublishStatus, (const char* state, double progress, const char* offered), {
    var release = (window.tilewickUpdate && window.tilewickUpdate.release) || {};
    var status = Object.freeze({versionCode: release.versionCode, versionName: release.versionName,
                                updateState: UTF8ToString(state), progress: progress,
                                offeredVersion: UTF8ToString(offered)});
    Module.tilewickStatus = status;
    window.dispatchEvent(new CustomEvent('tilewickstatus', {detail: status}));
});
// clang-format on

}  // namespace

void ShowUpdateStatus(std::string_view state, float progress, std::string_view offeredVersion) {
    PublishStatus(std::string(state).c_str(), progress, std::string(offeredVersion).c_str());
}

}  // namespace tilewick::web
