#pragma once

#include "platform/AndroidObject.h"
#include "platform/AndroidValue.h"

#include <functional>
#include <string_view>
#include <vector>

namespace tilewick::platform {

// The game's way into Android's Java classes. Every operation throws AndroidError when it fails;
// callers guard each use. A result holds the alternative of the type asked for: Void gives nothing,
// String and Object may give nothing for a Java null.
// Threads: main thread only, except calls made by an action posted to the UI thread, which run on
// that thread.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    // The current activity.
    virtual AndroidObjectRef CurrentActivity() = 0;
    // A Java class by its binary name ("android.os.Build$VERSION").
    virtual AndroidObjectRef FindClass(std::string_view className) = 0;

    // Calls an instance method.
    virtual AndroidValue Call(const AndroidObjectRef& target, std::string_view method, AndroidType result,
                              const std::vector<AndroidValue>& args) = 0;
    // Calls a static method of a class from FindClass.
    virtual AndroidValue CallStatic(const AndroidObjectRef& javaClass, std::string_view method,
                                    AndroidType result, const std::vector<AndroidValue>& args) = 0;
    // Reads an instance field.
    virtual AndroidValue GetField(const AndroidObjectRef& target, std::string_view field,
                                  AndroidType type) = 0;
    // Reads a static field of a class from FindClass.
    virtual AndroidValue GetStaticField(const AndroidObjectRef& javaClass, std::string_view field,
                                        AndroidType type) = 0;

    // Runs `action` later on the Android UI thread and returns at once. The action must guard its own
    // bridge calls: nothing it throws reaches the caller.
    virtual void PostToUiThread(std::function<void()> action) = 0;
};

}  // namespace tilewick::platform
