#include "game/Haptics.h"

#include "platform/PhoneServices.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopStartup.h"
#include "platform/testing/ScriptedPhone.h"
#include "tests/support/CapturedWarnings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tilewick {

using platform::testing::ScriptedPhone;

// A scripted phone at a given API level, and the game's haptics for one run.
class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _haptics = Haptics();
        _warnings.Clear();
        _warnings.Capture(*_services);
        _phone = std::make_shared<ScriptedPhone>(30);
        _services->Phone = ScriptedPhone::Serve(_phone);
    }

    // The Android constants of the pulses run on the UI thread, in order.
    std::vector<int32_t> Performed() {
        _phone->RunUiThread();
        return _phone->Pulses();
    }

    std::vector<std::string> Warnings() const { return _warnings.All(); }

    Haptics _haptics;
    platform::InstalledServices _services;
    std::shared_ptr<ScriptedPhone> _phone;
    testing::CapturedWarnings _warnings;
};

namespace {

TEST_F(HapticsTest, EachOperationPerformsItsConstantForTheApiLevel) {
    struct Case {
        const char* Name;
        void (Haptics::*Operation)();
        int32_t Modern;
        int32_t Legacy;
    };
    const std::vector<Case> cases = {
        {"PickUp", &Haptics::PickUp, 4, 4},      {"Drop", &Haptics::Drop, 1, 1},
        {"Invalid", &Haptics::Invalid, 17, 0},   {"Clear", &Haptics::Clear, 16, 3},
        {"BigClear", &Haptics::BigClear, 16, 0}, {"GameOver", &Haptics::GameOver, 17, 0},
    };
    for (const int32_t sdk : {29, 30, 34}) {
        SetUp();
        _phone->SetSdk(sdk);
        std::vector<int32_t> expected;
        for (const Case& c : cases) {
            (_haptics.*c.Operation)();
            expected.push_back(sdk >= 30 ? c.Modern : c.Legacy);
        }
        EXPECT_EQ(Performed(), expected) << "API level " << sdk;
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(HapticsTest, PulsesWaitForTheUiThread) {
    for (int i = 0; i < 5; ++i) _haptics.Clear();
    EXPECT_TRUE(_phone->Pulses().empty());
    EXPECT_EQ(_phone->RunUiThread(), 5);
    EXPECT_EQ(_phone->Pulses().size(), 5u);
}

TEST_F(HapticsTest, AFailureOnTheMainThreadWarnsOnceAndStopsEveryLaterCall) {
    _phone->Fail(ScriptedPhone::Call::Haptics, "boom");
    _haptics.PickUp();
    _phone->Succeed(ScriptedPhone::Call::Haptics);
    _haptics.Drop();
    _haptics.GameOver();
    EXPECT_EQ(_phone->CountCalls(ScriptedPhone::Call::Haptics), 1) << "no call after the failure";
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Haptics disabled: boom"});
    EXPECT_TRUE(Performed().empty());
}

TEST_F(HapticsTest, AFailingPulseOnTheUiThreadSwitchesOffSilently) {
    _phone->Fail(ScriptedPhone::Call::Pulse, "dead view");
    _haptics.PickUp();
    _haptics.Drop();  // asked for before the first one failed
    EXPECT_EQ(_phone->RunUiThread(), 2);
    _haptics.Clear();
    EXPECT_EQ(_phone->CountCalls(ScriptedPhone::Call::Haptics), 2);
    EXPECT_EQ(_phone->RunUiThread(), 0);
    EXPECT_TRUE(Warnings().empty());
}

// The switch belongs to one run of the game's haptics: another (a new controller, a new game run in
// the same process) starts on.
TEST_F(HapticsTest, AnotherRunStartsWithHapticsOn) {
    _phone->Fail(ScriptedPhone::Call::Haptics, "boom");
    _haptics.PickUp();
    _phone->Succeed(ScriptedPhone::Call::Haptics);
    Haptics next;
    next.Drop();
    EXPECT_EQ(_phone->CountCalls(ScriptedPhone::Call::Haptics), 2);
    EXPECT_EQ(Performed(), std::vector<int32_t>{1});
}

TEST_F(HapticsTest, OnTheDesktopTheFirstOperationWarnsAndTheRestDoNothing) {
    _services->Phone = platform::PhoneServices::Unsupported();
    _haptics.PickUp();
    _haptics.BigClear();
    _haptics.Invalid();
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Haptics disabled: Android bridge unavailable"});
}

}  // namespace
}  // namespace tilewick
