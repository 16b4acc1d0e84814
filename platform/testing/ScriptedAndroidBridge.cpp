#include "platform/testing/ScriptedAndroidBridge.h"

#include "platform/AndroidError.h"

namespace tilewick::platform::testing {
namespace {

class NamedObject final : public AndroidObject {
public:
    explicit NamedObject(std::string name) : Name(std::move(name)) {}
    const std::string Name;
};

std::string Describe(const std::string& target, std::string_view member) {
    return target + "." + std::string(member);
}

bool Fits(const AndroidValue& value, AndroidType type) {
    switch (type) {
        case AndroidType::Void:
            return std::holds_alternative<std::monostate>(value);
        case AndroidType::Bool:
            return std::holds_alternative<bool>(value);
        case AndroidType::Int:
            return std::holds_alternative<int32_t>(value);
        case AndroidType::Long:
            return std::holds_alternative<int64_t>(value);
        case AndroidType::String:
            return std::holds_alternative<std::string>(value) ||
                   std::holds_alternative<std::monostate>(value);
        case AndroidType::Object:
            return std::holds_alternative<AndroidObjectRef>(value) ||
                   std::holds_alternative<std::monostate>(value);
    }
    return false;
}

}  // namespace

ScriptedAndroidBridge::ScriptedAndroidBridge() : _activity(NewObject(std::string(ActivityName))) {}

AndroidObjectRef ScriptedAndroidBridge::NewObject(std::string name) {
    return std::make_shared<NamedObject>(std::move(name));
}

std::string ScriptedAndroidBridge::NameOf(const AndroidValue& value) {
    const auto* ref = std::get_if<AndroidObjectRef>(&value);
    if (ref == nullptr || *ref == nullptr) return {};
    const auto* named = dynamic_cast<const NamedObject*>(ref->get());
    return named != nullptr ? named->Name : std::string();
}

void ScriptedAndroidBridge::Answer(std::string target, std::string member, AndroidValue value) {
    Answer(std::move(target), std::move(member), [value](const std::vector<AndroidValue>&) { return value; });
}

void ScriptedAndroidBridge::Answer(std::string target, std::string member, Handler handler) {
    _script[{std::move(target), std::move(member)}] = std::move(handler);
}

void ScriptedAndroidBridge::Fail(std::string target, std::string member, std::string message) {
    Answer(std::move(target), std::move(member),
           [message = std::move(message)](const std::vector<AndroidValue>&) -> AndroidValue {
               throw AndroidError(message);
           });
}

int ScriptedAndroidBridge::CountCalls(std::string_view target, std::string_view member) const {
    int count = 0;
    for (const Record& call : _calls) count += call.Target == target && call.Member == member ? 1 : 0;
    return count;
}

int ScriptedAndroidBridge::RunUiThread() {
    int ran = 0;
    while (!_posted.empty()) {
        std::function<void()> action = std::move(_posted.front());
        _posted.pop_front();
        action();
        ++ran;
    }
    return ran;
}

void ScriptedAndroidBridge::CheckBridge(std::string_view member, const std::string& subject,
                                        const std::vector<AndroidValue>& args) {
    _calls.push_back({std::string(Bridge), std::string(member), args});
    for (const std::string& target : {std::string(Bridge), subject}) {
        if (target.empty()) continue;
        const auto it = _script.find(std::pair<std::string, std::string>(target, std::string(member)));
        if (it != _script.end()) (void)it->second(args);
    }
}

AndroidObjectRef ScriptedAndroidBridge::CurrentActivity() {
    CheckBridge("currentActivity", {}, {});
    return _activity;
}

AndroidObjectRef ScriptedAndroidBridge::FindClass(std::string_view className) {
    const std::string name(className);
    CheckBridge("findClass", name, {AndroidValue(name)});
    return NewObject(name);
}

AndroidValue ScriptedAndroidBridge::Invoke(const std::string& target, std::string_view member,
                                           const std::vector<AndroidValue>& args) {
    _calls.push_back({target, std::string(member), args});
    const auto it = _script.find(std::pair<std::string, std::string>(target, std::string(member)));
    if (it == _script.end()) throw AndroidError("no such member: " + Describe(target, member));
    return it->second(args);
}

AndroidValue ScriptedAndroidBridge::Member(const AndroidObjectRef& target, std::string_view member,
                                           AndroidType type, const std::vector<AndroidValue>& args) {
    if (target == nullptr) throw AndroidError("null object for " + std::string(member));
    const std::string name = NameOf(AndroidValue(target));
    AndroidValue value = Invoke(name, member, args);
    if (!Fits(value, type)) throw AndroidError("wrong type of result from " + Describe(name, member));
    return value;
}

AndroidValue ScriptedAndroidBridge::Call(const AndroidObjectRef& target, std::string_view method,
                                         AndroidType result, const std::vector<AndroidValue>& args) {
    return Member(target, method, result, args);
}

AndroidValue ScriptedAndroidBridge::CallStatic(const AndroidObjectRef& javaClass, std::string_view method,
                                               AndroidType result, const std::vector<AndroidValue>& args) {
    return Member(javaClass, method, result, args);
}

AndroidValue ScriptedAndroidBridge::GetField(const AndroidObjectRef& target, std::string_view field,
                                             AndroidType type) {
    return Member(target, field, type, {});
}

AndroidValue ScriptedAndroidBridge::GetStaticField(const AndroidObjectRef& javaClass, std::string_view field,
                                                   AndroidType type) {
    return Member(javaClass, field, type, {});
}

void ScriptedAndroidBridge::PostToUiThread(std::function<void()> action) {
    CheckBridge("postToUiThread", {}, {});
    _posted.push_back(std::move(action));
}

}  // namespace tilewick::platform::testing
