#include "platform/StoredWindowPlace.h"

#include <gtest/gtest.h>

#include "ServicesTempFolder.h"

namespace tilewick::platform {
namespace {

TEST(StoredWindowPlaceTest, APlaceKeptAtExitIsReadByTheNextRunBesideTheGamesKeys) {
    test::ServicesTempFolder folder;
    {
        Preferences prefs(folder.Path());
        prefs.SetInt("tilewick.stats.best", 1234);
        StoredWindowPlace::Write(prefs, {-300, 40, 500, 900, true});
        ASSERT_TRUE(prefs.Flush());
    }
    Preferences next(folder.Path());
    EXPECT_EQ(StoredWindowPlace::Read(next), (WindowPlace{-300, 40, 500, 900, true}));
    EXPECT_EQ(next.GetInt("tilewick.stats.best", 0), 1234);
}

TEST(StoredWindowPlaceTest, NoPlaceWhenNoneOrOnlyPartIsKeptOrItsSizeIsNotPositive) {
    test::ServicesTempFolder folder;
    Preferences prefs(folder.Path());
    EXPECT_FALSE(StoredWindowPlace::Read(prefs));
    prefs.SetInt("tilewick.desktop.window.x", 10);
    EXPECT_FALSE(StoredWindowPlace::Read(prefs));  // a store cut short by hand
    StoredWindowPlace::Write(prefs, {10, 10, 0, 900, false});
    EXPECT_FALSE(StoredWindowPlace::Read(prefs));
    StoredWindowPlace::Write(prefs, {10, 10, 500, -1, false});
    EXPECT_FALSE(StoredWindowPlace::Read(prefs));
}

}  // namespace
}  // namespace tilewick::platform
