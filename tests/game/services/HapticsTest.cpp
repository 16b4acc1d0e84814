#include "game/Haptics.h"

#include "platform/DesktopAndroidBridge.h"
#include "platform/Services.h"
#include "platform/sdl/DesktopStartup.h"
#include "platform/testing/ScriptedAndroidBridge.h"
#include "tests/support/CapturedWarnings.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace tilewick {

using platform::AndroidValue;
using platform::Services;
using platform::testing::ScriptedAndroidBridge;

// A scripted phone at a given API level, and a fresh run of the haptics.
class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Haptics::Reset();
        _warnings.Capture(*_services);
        auto phone = std::make_unique<ScriptedAndroidBridge>();
        _phone = phone.get();
        _services->Android = std::move(phone);
        _phone->Answer("activity", "getWindow", AndroidValue(_phone->NewObject("window")));
        _phone->Answer("window", "getDecorView", AndroidValue(_phone->NewObject("decorView")));
        _phone->Answer("decorView", "performHapticFeedback", AndroidValue(true));
        SetSdk(30);
    }
    void TearDown() override { Haptics::Reset(); }

    // A new run of the game, as far as the haptics know.
    static void NewRun() { Haptics::Reset(); }

    void SetSdk(int32_t sdk) { _phone->Answer("android.os.Build$VERSION", "SDK_INT", AndroidValue(sdk)); }

    // The constants performed on the UI thread, in order.
    std::vector<int32_t> Performed() {
        _phone->RunUiThread();
        std::vector<int32_t> constants;
        for (const auto& call : _phone->Calls()) {
            if (call.Target == "decorView" && call.Member == "performHapticFeedback")
                constants.push_back(std::get<int32_t>(call.Args.at(0)));
        }
        return constants;
    }

    std::vector<std::string> Warnings() const { return _warnings.All(); }

    platform::InstalledServices _services;
    ScriptedAndroidBridge* _phone = nullptr;
    testing::CapturedWarnings _warnings;
};

namespace {

TEST_F(HapticsTest, EachOperationPerformsItsConstantForTheApiLevel) {
    struct Case {
        const char* Name;
        void (*Operation)();
        int32_t Modern;
        int32_t Legacy;
    };
    const std::vector<Case> cases = {
        {"PickUp", Haptics::PickUp, 4, 4},      {"Drop", Haptics::Drop, 1, 1},
        {"Invalid", Haptics::Invalid, 17, 0},   {"Clear", Haptics::Clear, 16, 3},
        {"BigClear", Haptics::BigClear, 16, 0}, {"GameOver", Haptics::GameOver, 17, 0},
    };
    for (const int32_t sdk : {29, 30, 34}) {
        NewRun();
        SetSdk(sdk);
        std::vector<int32_t> expected;
        for (const Case& c : cases) {
            c.Operation();
            expected.push_back(sdk >= 30 ? c.Modern : c.Legacy);
        }
        const std::vector<int32_t> all = Performed();
        ASSERT_GE(all.size(), expected.size());
        EXPECT_EQ(std::vector<int32_t>(all.end() - static_cast<long>(expected.size()), all.end()), expected)
            << "API level " << sdk;
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(HapticsTest, TheViewAndTheApiLevelAreFetchedOnce) {
    for (int i = 0; i < 5; ++i) Haptics::Clear();
    EXPECT_EQ(_phone->PendingUiActions(), 5u) << "the haptic calls wait for the UI thread";
    EXPECT_EQ(Performed().size(), 5u);
    SetSdk(29);  // a later answer is never read
    Haptics::Clear();
    EXPECT_EQ(Performed().back(), Haptics::Confirm);
    EXPECT_EQ(_phone->CountCalls(ScriptedAndroidBridge::Bridge, "currentActivity"), 1);
    EXPECT_EQ(_phone->CountCalls("activity", "getWindow"), 1);
    EXPECT_EQ(_phone->CountCalls("window", "getDecorView"), 1);
    EXPECT_EQ(_phone->CountCalls(ScriptedAndroidBridge::Bridge, "findClass"), 1);
    EXPECT_EQ(_phone->CountCalls("android.os.Build$VERSION", "SDK_INT"), 1);
}

TEST_F(HapticsTest, AFailureOnTheMainThreadWarnsOnceAndStopsEveryLaterCall) {
    struct Case {
        const char* Target;
        const char* Member;
    };
    for (const Case& c : {Case{"window", "getDecorView"}, Case{"android.os.Build$VERSION", "SDK_INT"},
                          Case{ScriptedAndroidBridge::Bridge.data(), "postToUiThread"},
                          Case{ScriptedAndroidBridge::Bridge.data(), "currentActivity"}}) {
        SetUp();
        _phone->Fail(c.Target, c.Member, "boom");
        Haptics::PickUp();
        const size_t calls = _phone->Calls().size();
        Haptics::Drop();
        Haptics::GameOver();
        EXPECT_EQ(_phone->Calls().size(), calls) << c.Member << ": no Android call after the failure";
        EXPECT_EQ(Warnings(), std::vector<std::string>{"Haptics disabled: boom"}) << c.Member;
        EXPECT_TRUE(Performed().empty()) << c.Member;
        _warnings.Clear();
    }
}

TEST_F(HapticsTest, AFailingHapticCallOnTheUiThreadSwitchesOffSilently) {
    _phone->Fail("decorView", "performHapticFeedback", "dead view");
    Haptics::PickUp();
    Haptics::Drop();  // posted before the first one failed
    EXPECT_EQ(_phone->RunUiThread(), 2);
    const size_t calls = _phone->Calls().size();
    Haptics::Clear();
    EXPECT_EQ(_phone->Calls().size(), calls);
    EXPECT_EQ(_phone->PendingUiActions(), 0u);
    EXPECT_TRUE(Warnings().empty());
}

// A bridge whose UI thread lives apart from it, as Android's does: posted actions wait in `uiThread`,
// which outlives the bridge. Everything else goes to the scripted phone.
class SeparateUiThreadBridge final : public platform::AndroidBridge {
public:
    SeparateUiThreadBridge(ScriptedAndroidBridge& phone, std::deque<std::function<void()>>& uiThread)
        : _phone(phone), _uiThread(uiThread) {}

    platform::AndroidObjectRef CurrentActivity() override { return _phone.CurrentActivity(); }
    platform::AndroidObjectRef FindClass(std::string_view name) override { return _phone.FindClass(name); }
    AndroidValue Call(const platform::AndroidObjectRef& target, std::string_view method,
                      platform::AndroidType result, const std::vector<AndroidValue>& args) override {
        return _phone.Call(target, method, result, args);
    }
    AndroidValue CallStatic(const platform::AndroidObjectRef& javaClass, std::string_view method,
                            platform::AndroidType result, const std::vector<AndroidValue>& args) override {
        return _phone.CallStatic(javaClass, method, result, args);
    }
    AndroidValue GetField(const platform::AndroidObjectRef& target, std::string_view field,
                          platform::AndroidType type) override {
        return _phone.GetField(target, field, type);
    }
    AndroidValue GetStaticField(const platform::AndroidObjectRef& javaClass, std::string_view field,
                                platform::AndroidType type) override {
        return _phone.GetStaticField(javaClass, field, type);
    }
    void PostToUiThread(std::function<void()> action) override { _uiThread.push_back(std::move(action)); }

private:
    ScriptedAndroidBridge& _phone;
    std::deque<std::function<void()>>& _uiThread;
};

TEST_F(HapticsTest, AnActionThatRunsAfterTheBridgeIsGoneTouchesNothing) {
    std::deque<std::function<void()>> uiThread;
    auto runUiThread = [&] {
        for (; !uiThread.empty(); uiThread.pop_front()) uiThread.front()();
    };
    const std::shared_ptr<platform::AndroidBridge> phone = _services->Android;  // kept for its records
    _services->Android = std::make_shared<SeparateUiThreadBridge>(*_phone, uiThread);
    Haptics::PickUp();
    runUiThread();
    ASSERT_EQ(_phone->CountCalls("decorView", "performHapticFeedback"), 1) << "while the bridge lives";

    Haptics::Drop();
    _services->Android.reset();  // as the desktop entry does at exit, before the UI thread ran
    runUiThread();
    EXPECT_EQ(_phone->CountCalls("decorView", "performHapticFeedback"), 1);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(HapticsTest, OnTheDesktopTheFirstOperationWarnsAndTheRestDoNothing) {
    _services->Android = std::make_unique<platform::DesktopAndroidBridge>();
    Haptics::PickUp();
    Haptics::BigClear();
    Haptics::Invalid();
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Haptics disabled: Android bridge unavailable"});
}

}  // namespace
}  // namespace tilewick
