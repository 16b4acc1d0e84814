#pragma once

#include "platform/AndroidBridge.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tilewick::platform::testing {

// A stand-in for Android in tests and the tool. Objects have names; a class from FindClass is an
// object named after the class. Members are answered from a script keyed by (object name, member
// name), for methods and fields alike; an unscripted member, or a result of another type than the
// one asked for, throws AndroidError as a missing Java member would. Every operation is recorded.
// The bridge's own operations are scripted and recorded under the target name Bridge, as members
// "currentActivity", "findClass" and "postToUiThread". Posted actions wait until RunUiThread.
// Threads: one thread (the test's); RunUiThread plays the Android UI thread on it.
class ScriptedAndroidBridge final : public AndroidBridge {
public:
    static constexpr std::string_view Bridge = "bridge";
    static constexpr std::string_view ActivityName = "activity";

    using Handler = std::function<AndroidValue(const std::vector<AndroidValue>& args)>;

    struct Record {
        // The object's or class's name, or Bridge.
        std::string Target;
        std::string Member;
        std::vector<AndroidValue> Args;
    };

    ScriptedAndroidBridge();

    // A new object called `name`, for scripts to return.
    AndroidObjectRef NewObject(std::string name);
    // The current activity (an object named ActivityName).
    const AndroidObjectRef& Activity() const { return _activity; }
    // The name of an object made by this bridge ("" for null or a foreign object).
    static std::string NameOf(const AndroidValue& value);

    // `target`.`member` answers with `value` from now on.
    void Answer(std::string target, std::string member, AndroidValue value);
    // `target`.`member` answers with what `handler` returns (it may throw AndroidError).
    void Answer(std::string target, std::string member, Handler handler);
    // `target`.`member` throws AndroidError(`message`) from now on. For FindClass of a class, use
    // Fail(className, "findClass", ...) or Fail(Bridge, "findClass", ...) for every class.
    void Fail(std::string target, std::string member, std::string message);

    // Everything called so far, in order.
    const std::vector<Record>& Calls() const { return _calls; }
    // How many calls were made to `target`.`member`.
    int CountCalls(std::string_view target, std::string_view member) const;

    // Runs the posted actions in order, also those they post, until none is left; returns how many ran.
    int RunUiThread();
    size_t PendingUiActions() const { return _posted.size(); }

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

private:
    AndroidValue Invoke(const std::string& target, std::string_view member,
                        const std::vector<AndroidValue>& args);
    AndroidValue Member(const AndroidObjectRef& target, std::string_view member, AndroidType type,
                        const std::vector<AndroidValue>& args);
    // Throws when `target`.`member` is scripted to fail.
    void CheckBridge(std::string_view member, const std::string& subject,
                     const std::vector<AndroidValue>& args);

    AndroidObjectRef _activity;
    std::map<std::pair<std::string, std::string>, Handler, std::less<>> _script;
    std::vector<Record> _calls;
    std::deque<std::function<void()>> _posted;
};

}  // namespace tilewick::platform::testing
