#include "platform/DesktopAndroidBridge.h"

#include "platform/AndroidError.h"

#include <string>

namespace tilewick::platform {
namespace {

[[noreturn]] void Unavailable() {
    throw AndroidError(std::string(DesktopAndroidBridge::Message));
}

}  // namespace

AndroidObjectRef DesktopAndroidBridge::CurrentActivity() {
    Unavailable();
}

AndroidObjectRef DesktopAndroidBridge::FindClass(std::string_view) {
    Unavailable();
}

AndroidValue DesktopAndroidBridge::Call(const AndroidObjectRef&, std::string_view, AndroidType,
                                        const std::vector<AndroidValue>&) {
    Unavailable();
}

AndroidValue DesktopAndroidBridge::CallStatic(const AndroidObjectRef&, std::string_view, AndroidType,
                                              const std::vector<AndroidValue>&) {
    Unavailable();
}

AndroidValue DesktopAndroidBridge::GetField(const AndroidObjectRef&, std::string_view, AndroidType) {
    Unavailable();
}

AndroidValue DesktopAndroidBridge::GetStaticField(const AndroidObjectRef&, std::string_view, AndroidType) {
    Unavailable();
}

void DesktopAndroidBridge::PostToUiThread(std::function<void()>) {
    Unavailable();
}

}  // namespace tilewick::platform
