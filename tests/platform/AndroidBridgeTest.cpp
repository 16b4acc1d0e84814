/*
 * Checks two implementations of one bridge interface to Java objects: the desktop one, which
 * refuses every operation, and a scripted one that stands in for a device. In the scripted tests,
 * answers and failures are registered first under an owner name and a member name, then the bridge
 * is called and its results, error texts and call log are compared. Posted actions wait in a queue
 * until the test runs it. Failures arrive as AndroidError, which a small helper turns into text so
 * that each can be checked in one line.
 */
#include "platform/AndroidError.h"
#include "platform/DesktopAndroidBridge.h"
#include "platform/testing/ScriptedAndroidBridge.h"

#include <gtest/gtest.h>

#include <functional>

namespace tilewick::platform {
namespace {

using testing::ScriptedAndroidBridge;

// The message of what `call` threw, or "" when it threw nothing or something else.
std::string AndroidErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const AndroidError& e) {
        return e.what();
    } catch (...) {
        // Kept distinct from "", so an exception of another type can't pass for a call that threw
        // nothing.
        return "<another exception>";
    }
    return "";
}

TEST(AndroidBridgeTest, TheDesktopAnswersEveryCallWithUnavailable) {
    DesktopAndroidBridge bridge;
    AndroidObjectRef none;
    bool ran = false;
    // One entry for each kind of operation. The object passed is an empty reference, yet the
    // expected text is still the unavailable one, not a complaint about the null object.
    const std::vector<std::function<void()>> calls = {
        [&] { bridge.CurrentActivity(); },
        [&] { bridge.FindClass("android.os.Build$VERSION"); },
        [&] { bridge.Call(none, "getWindow", AndroidType::Object, {}); },
        [&] { bridge.CallStatic(none, "canInstall", AndroidType::Bool, {AndroidValue(none)}); },
        [&] { bridge.GetField(none, "versionCode", AndroidType::Int); },
        [&] { bridge.GetStaticField(none, "SDK_INT", AndroidType::Int); },
        [&] { bridge.PostToUiThread([&ran] { ran = true; }); },
    };
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(AndroidErrorOf(calls[i]), "Android bridge unavailable") << i;
    // The post must throw without having run its action first.
    EXPECT_FALSE(ran);
}

TEST(AndroidBridgeTest, TheScriptedBridgeAnswersFromItsScriptAndRecordsEveryCall) {
    ScriptedAndroidBridge bridge;
    bridge.Answer("activity", "getWindow", bridge.NewObject("window"));
    bridge.Answer("window", "getDecorView", bridge.NewObject("view"));
    bridge.Answer("android.os.Build$VERSION", "SDK_INT", int32_t{29});
    std::vector<int32_t> performed;
    // An answer can also be a function, which gets the call's arguments and computes the result;
    // here it notes the effect number so the test can see when the call really happened.
    bridge.Answer("view", "performHapticFeedback", [&performed](const std::vector<AndroidValue>& args) {
        performed.push_back(std::get<int32_t>(args.at(0)));
        return AndroidValue(true);
    });

    const AndroidObjectRef activity = bridge.CurrentActivity();
    EXPECT_EQ(ScriptedAndroidBridge::NameOf(activity), "activity");
    const AndroidValue window = bridge.Call(activity, "getWindow", AndroidType::Object, {});
    const AndroidValue view =
        bridge.Call(std::get<AndroidObjectRef>(window), "getDecorView", AndroidType::Object, {});
    EXPECT_EQ(ScriptedAndroidBridge::NameOf(view), "view");
    const AndroidObjectRef version = bridge.FindClass("android.os.Build$VERSION");
    EXPECT_EQ(std::get<int32_t>(bridge.GetStaticField(version, "SDK_INT", AndroidType::Int)), 29);

    const AndroidObjectRef target = std::get<AndroidObjectRef>(view);
    // The action captures locals by reference, which holds because the queue is run below, before
    // they go out of scope.
    bridge.PostToUiThread(
        [&] { bridge.Call(target, "performHapticFeedback", AndroidType::Bool, {int32_t{3}}); });
    EXPECT_TRUE(performed.empty()) << "posted actions run later";
    EXPECT_EQ(bridge.PendingUiActions(), 1u);
    EXPECT_EQ(bridge.RunUiThread(), 1);
    EXPECT_EQ(performed, (std::vector<int32_t>{3}));

    // Operations on the bridge itself are logged under the owner "bridge", those on an object
    // under that object's name.
    EXPECT_EQ(bridge.CountCalls("bridge", "currentActivity"), 1);
    EXPECT_EQ(bridge.CountCalls("bridge", "findClass"), 1);
    EXPECT_EQ(bridge.CountCalls("activity", "getWindow"), 1);
    EXPECT_EQ(bridge.CountCalls("view", "performHapticFeedback"), 1);
    // Seven: currentActivity, getWindow, getDecorView, findClass, SDK_INT, the post, and the
    // haptic call made when the queue ran. Asserted, since back() needs a log that isn't empty.
    ASSERT_EQ(bridge.Calls().size(), 7u);
    EXPECT_EQ(bridge.Calls().back().Member, "performHapticFeedback");
}

TEST(AndroidBridgeTest, TheScriptedBridgeFailsLikeAMissingOrBrokenJavaMember) {
    ScriptedAndroidBridge bridge;
    const AndroidObjectRef activity = bridge.Activity();
    bridge.Answer("activity", "getPackageName", std::string("com.fenwoodhale.tilewick"));
    // An empty AndroidValue holds monostate, which stands for a Java null.
    bridge.Answer("com.fenwoodhale.tilewick.TilewickInstaller", "getStatus", AndroidValue());
    bridge.Fail("com.fenwoodhale.tilewick.TilewickInstaller", "install", "java.io.IOException: no space");

    EXPECT_EQ(AndroidErrorOf([&] { bridge.Call(activity, "getNothing", AndroidType::Void, {}); }),
              "no such member: activity.getNothing");
    EXPECT_EQ(AndroidErrorOf([&] { bridge.Call(activity, "getPackageName", AndroidType::Int, {}); }),
              "wrong type of result from activity.getPackageName");
    // The message names only the member, as a null reference has no object name to give.
    EXPECT_EQ(AndroidErrorOf([&] { bridge.Call(nullptr, "getWindow", AndroidType::Object, {}); }),
              "null object for getWindow");
    const AndroidObjectRef installer = bridge.FindClass("com.fenwoodhale.tilewick.TilewickInstaller");
    EXPECT_EQ(
        AndroidErrorOf([&] {
            bridge.CallStatic(installer, "install", AndroidType::Void, {activity, std::string("/x.apk")});
        }),
        "java.io.IOException: no space");
    // Null is accepted where a String was asked for, unlike the string returned for an Int above,
    // so callers must test for monostate before std::get.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        bridge.CallStatic(installer, "getStatus", AndroidType::String, {})))
        << "a null string";

    bridge.Fail("bridge", "currentActivity", "no activity");
    // A failing class lookup is scripted under the class's own name, so other classes, such as the
    // one looked up below, are still found.
    bridge.Fail("missing.Class", "findClass", "java.lang.ClassNotFoundException: missing.Class");
    bridge.Fail("bridge", "postToUiThread", "looper gone");
    EXPECT_EQ(AndroidErrorOf([&] { bridge.CurrentActivity(); }), "no activity");
    EXPECT_EQ(AndroidErrorOf([&] { bridge.FindClass("missing.Class"); }),
              "java.lang.ClassNotFoundException: missing.Class");
    EXPECT_EQ(AndroidErrorOf([&] { bridge.FindClass("android.os.Build$VERSION"); }), "");
    EXPECT_EQ(AndroidErrorOf([&] { bridge.PostToUiThread([] {}); }), "looper gone");
    // A post that fails leaves nothing in the queue.
    EXPECT_EQ(bridge.PendingUiActions(), 0u);
}

}  // namespace
}  // namespace tilewick::platform
