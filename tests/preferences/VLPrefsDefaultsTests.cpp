#include "VLTestHome.h"
#include "defaults/VLUserDefaults.h"
#include "preferences/VLPrefsController.h"

#include <QDateTime>
#include <gtest/gtest.h>

TEST(VLPrefsDefaults, AFreshHomeReadsEveryRegisteredDefault)
{
    VLTestHome home;
    VLUserDefaults defaults(VLUserDefaults::standardPath());
    VLPrefsController::initialize(defaults, 0x1058);

    const char* const on[] = {"DeskArtEnabled",           "ShowStatusItem",
                              "AutoRevealCurrentAlbum",   "ListenToRemoteInFullscreenOnly",
                              "ShowMainWindowOnLaunch",   "OSDEnabled",
                              "StatusBarControlsEnabled", "RevealNowPlayingOnTrackChange",
                              "DeskArtMovable",           "CheckForUpdatesAtStartup"};
    const char* const off[] = {"SortByAlbum",
                               "NowPlayingBoxHidden",
                               "FloatOnTop",
                               "LastFMScrobblingEnabled",
                               "AutoHideDeskArt",
                               "JukeBoxModeEnabled",
                               "ClearSearchStringOnSelection",
                               "HideTrackListOnSelection",
                               "QuitWhenITunesQuits",
                               "SnowLeopard"};
    for (const char* key : on)
        EXPECT_TRUE(defaults.boolForKey(key)) << key;
    for (const char* key : off)
        EXPECT_FALSE(defaults.boolForKey(key)) << key;
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("DeskArtFraction"), 1.5);
    EXPECT_EQ(defaults.integerForKey("AutoTrackingTime"), 10);
    EXPECT_EQ(defaults.integerForKey("UpdateSchedule"), 0);
    EXPECT_EQ(defaults.integerForKey("CacheManagerBehavior"), 1);
    EXPECT_EQ(defaults.integerForKey("AutoHideDeskArtTime"), 5);
    EXPECT_EQ(defaults.integerForKey("DeskControlsDisplayMethod"), 0);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("PopUpDelay"), 0.5);
    EXPECT_EQ(defaults.stringForKey("ImageFlowFont"), "Verdana");
    EXPECT_EQ(defaults.objectForKey("FeedbackLastCrashCheck").toDateTime(),
              QDateTime(QDate(2009, 5, 27), QTime(12, 0)));
    EXPECT_FALSE(defaults.objectForKey("HotKeys").isValid());
    EXPECT_EQ(defaults.registeredKeys().first(), "SortByAlbum");
    EXPECT_EQ(defaults.registeredKeys().last(), "SnowLeopard");
    EXPECT_EQ(defaults.registeredKeys().size(), 29);
}

TEST(VLPrefsDefaults, SnowLeopardFollowsTheVersionUnlessTheUserStoredOne)
{
    const std::pair<int, bool> versions[] = {
        {0x1050, false}, {0x105F, false}, {0x1060, true}, {0x1068, true}};
    for (auto [version, expected] : versions) {
        VLTestHome home;
        VLUserDefaults defaults(VLUserDefaults::standardPath());
        VLPrefsController::initialize(defaults, version);
        EXPECT_EQ(defaults.boolForKey("SnowLeopard"), expected) << std::hex << version;
        defaults.setObject("SnowLeopard", expected ? "NO" : "YES");
        EXPECT_EQ(defaults.boolForKey("SnowLeopard"), !expected);
    }
}

TEST(VLPrefsDefaults, AStoredValueWinsOverTheRegisteredOne)
{
    VLTestHome home;
    VLUserDefaults defaults(VLUserDefaults::standardPath());
    VLPrefsController::initialize(defaults, 0x1058);
    defaults.setObject("OSDEnabled", false);
    defaults.setObject("AutoTrackingTime", 25);
    VLUserDefaults restarted(VLUserDefaults::standardPath());
    VLPrefsController::initialize(restarted, 0x1058);
    EXPECT_FALSE(restarted.boolForKey("OSDEnabled"));
    EXPECT_EQ(restarted.integerForKey("AutoTrackingTime"), 25);
}
