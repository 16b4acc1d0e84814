#pragma once

#include "platform/AndroidBridge.h"

#include <string_view>

namespace tilewick::platform {

// The desktop has no Android: every operation throws AndroidError with Message.
// Threads: any thread.
class DesktopAndroidBridge final : public AndroidBridge {
public:
    static constexpr std::string_view Message = "Android bridge unavailable";

    AndroidObjectRef CurrentActivity() override;
    AndroidObjectRef FindClass(std::string_view className) override;
    AndroidValue Call(const AndroidObjectRef& target, std::string_view method, AndroidType result,
                      const std::vector<AndroidValue>& args) override;
    AndroidValue CallStatic(const AndroidObjectRef& javaClass, std::string_view method, AndroidType result,
                            const std::vector<AndroidValue>& args) override;
    AndroidValue GetField(const AndroidObjectRef& target, std::string_view field, AndroidType type) override;
    AndroidValue GetStaticField(const AndroidObjectRef& javaClass, std::string_view field,
                                AndroidType type) override;
    void PostToUiThread(std::function<void()> action) override;
};

}  // namespace tilewick::platform
