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

// A scripted phone at a given API level, and a fresh run of the haptics.
class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Haptics::Reset();
        _warnings.Clear();
        _warnings.Capture(*_services);
        _phone = std::make_shared<ScriptedPhone>(30);
        _services->Phone = ScriptedPhone::Serve(_phone);
    }
    void TearDown() override { Haptics::Reset(); }

    // The Android constants of the pulses run on the UI thread, in order.
    std::vector<int32_t> Performed() {
        _phone->RunUiThread();
        return _phone->Pulses();
    }

    std::vector<std::string> Warnings() const { return _warnings.All(); }

    platform::InstalledServices _services;
    std::shared_ptr<ScriptedPhone> _phone;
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
        SetUp();
        _phone->SetSdk(sdk);
        std::vector<int32_t> expected;
        for (const Case& c : cases) {
            c.Operation();
            expected.push_back(sdk >= 30 ? c.Modern : c.Legacy);
        }
        EXPECT_EQ(Performed(), expected) << "API level " << sdk;
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(HapticsTest, PulsesWaitForTheUiThread) {
    for (int i = 0; i < 5; ++i) Haptics::Clear();
    EXPECT_TRUE(_phone->Pulses().empty());
    EXPECT_EQ(_phone->RunUiThread(), 5);
    EXPECT_EQ(_phone->Pulses().size(), 5u);
}

TEST_F(HapticsTest, AFailureOnTheMainThreadWarnsOnceAndStopsEveryLaterCall) {
    _phone->Fail(ScriptedPhone::Call::Haptics, "boom");
    Haptics::PickUp();
    _phone->Succeed(ScriptedPhone::Call::Haptics);
    Haptics::Drop();
    Haptics::GameOver();
    EXPECT_EQ(_phone->CountCalls(ScriptedPhone::Call::Haptics), 1) << "no call after the failure";
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Haptics disabled: boom"});
    EXPECT_TRUE(Performed().empty());
}

TEST_F(HapticsTest, AFailingPulseOnTheUiThreadSwitchesOffSilently) {
    _phone->Fail(ScriptedPhone::Call::Pulse, "dead view");
    Haptics::PickUp();
    Haptics::Drop();  // asked for before the first one failed
    EXPECT_EQ(_phone->RunUiThread(), 2);
    Haptics::Clear();
    EXPECT_EQ(_phone->CountCalls(ScriptedPhone::Call::Haptics), 2);
    EXPECT_EQ(_phone->RunUiThread(), 0);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(HapticsTest, OnTheDesktopTheFirstOperationWarnsAndTheRestDoNothing) {
    _services->Phone = platform::PhoneServices::Unsupported();
    Haptics::PickUp();
    Haptics::BigClear();
    Haptics::Invalid();
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Haptics disabled: Android bridge unavailable"});
}

}  // namespace
}  // namespace tilewick
