#include "platform/desktop/StoredWindowPlace.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFolder.h"

namespace tilewick::platform {
namespace {

TEST(StoredWindowPlaceTest, APlaceKeptAtExitIsReadByTheNextRunBesideTheGamesKeys) {
    tilewick::testing::TempFolder folder;
    {
        Preferences prefs(folder.Path());
        prefs.SetInt("tilewick.stats.best", 1234);
        StoredWindowPlace::Write(prefs, {-300, 40, 500, 900, true, {22, 1, 3, 4}});
        ASSERT_TRUE(prefs.Flush());
    }
    Preferences next(folder.Path());
    EXPECT_EQ(StoredWindowPlace::Read(next), (WindowPlace{-300, 40, 500, 900, true, {22, 1, 3, 4}}));
    EXPECT_EQ(next.GetInt("tilewick.stats.best", 0), 1234);
}

TEST(StoredWindowPlaceTest, NoPlaceWhenNoneOrOnlyPartIsKeptOrItsSizeIsNotPositive) {
    tilewick::testing::TempFolder folder;
    Preferences prefs(folder.Path());
    EXPECT_FALSE(StoredWindowPlace::Read(prefs));
    prefs.SetInt("tilewick.desktop.window.x", 10);
    EXPECT_FALSE(StoredWindowPlace::Read(prefs));  // a store cut short by hand
    StoredWindowPlace::Write(prefs, {10, 10, 0, 900, false});
    EXPECT_FALSE(StoredWindowPlace::Read(prefs));
    StoredWindowPlace::Write(prefs, {10, 10, 500, -1, false});
    EXPECT_FALSE(StoredWindowPlace::Read(prefs));
}

// Borders an older build did not keep, or that no window manager draws, read as none.
TEST(StoredWindowPlaceTest, BordersMissingOrOutOfRangeReadAsNone) {
    tilewick::testing::TempFolder folder;
    Preferences prefs(folder.Path());
    for (const char* key : {"x", "y", "width", "height", "fullscreen"}) {
        prefs.SetInt(std::string("tilewick.desktop.window.") + key, 300);
    }
    EXPECT_EQ(StoredWindowPlace::Read(prefs), (WindowPlace{300, 300, 300, 300, true}));
    StoredWindowPlace::Write(prefs, {10, 10, 500, 900, false, {-1, 100000, 2147483647, 7}});
    EXPECT_EQ(StoredWindowPlace::Read(prefs), (WindowPlace{10, 10, 500, 900, false, {0, 0, 0, 7}}));
}

}  // namespace
}  // namespace tilewick::platform
