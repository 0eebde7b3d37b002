/*
 * Checks which settings the preferences controller registers, with which values, and how they give
 * way to stored ones. The tests set up a test home, open the settings at the standard path, and
 * call initialize with a system version before reading. Registered values are fallbacks: a value
 * set by the user wins over them, also after a new start over the same file. The README's table is
 * held against the same list of registered keys, so a new key needs a row there too.
 */
#include "VLTestHome.h"
#include "defaults/VLUserDefaults.h"
#include "preferences/VLPrefsController.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

TEST(VLPrefsDefaults, AFreshHomeReadsEveryRegisteredDefault)
{
    // The home is set up before standardPath is asked, so that the settings file belongs to the
    // test's home.
    VLTestHome home;
    VLUserDefaults defaults(VLUserDefaults::standardPath());
    VLPrefsController::initialize(defaults, 0x1058);

    const char* const on[] = {"DeskArtEnabled",           "ShowStatusItem",
                              "AutoRevealCurrentAlbum",   "ListenToRemoteInFullscreenOnly",
                              "ShowMainWindowOnLaunch",   "OSDEnabled",
                              "StatusBarControlsEnabled", "RevealNowPlayingOnTrackChange",
                              "DeskArtMovable",           "CheckForUpdatesAtStartup"};
    // SnowLeopard is in this list because 0x1058 lies below 0x1060, the first version tested that
    // turns it on.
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
    EXPECT_EQ(defaults.registeredKeys().first(), "SortByAlbum");
    // The order of registration is part of the check. The 10 keys that are on, the 10 that are off
    // and the 9 read one by one make 29, so the last of them, SnowLeopard, sits at index 28. Keys
    // added later belong after it. The size is asserted first because at(28) needs that many
    // entries.
    ASSERT_GE(defaults.registeredKeys().size(), 29);
    EXPECT_EQ(defaults.registeredKeys().at(28), "SnowLeopard");
}

TEST(VLPrefsDefaults, TheProgramsOwnSettingsFollowWithTheirDefaultsAndSomeStayAbsent)
{
    VLTestHome home;
    VLUserDefaults defaults(VLUserDefaults::standardPath());
    VLPrefsController::initialize(defaults, 0x1058);

    // The values are compared as variants, so the kind of value counts as well: the two NO entries
    // are strings, not booleans.
    const std::pair<const char*, QVariant> registered[] = {
        {"TrackChangeNotice", 0},
        {"ImageFlowCacheSize", 64},
        {"LastFMUsername", QString()},
        {"ScrobblerHandshakeURL", "http://post.audioscrobbler.com"},
        {"UpdateFeedURL", QString()},
        {"LSUIElement", "NO"},
        {"MusicFolderLocations", QVariantMap()},
        {"RemoteInputDevice", QString()},
        {"RemoteDriverDownloadURL", "https://vellicor.org/support/remote/70-vellicor-remote.rules"},
        {"RemoteDriverInfoURL", "https://vellicor.org/support/remote/"},
        {"SilentPlayback", "NO"},
        {"AudioSink", QString()},
        {"PlayerBusName", "embedded"},
        {"HomePageURL", "https://vellicor.org/"},
    };
    // Reading a value does not tell where it came from, so membership in the registered keys is
    // checked separately.
    for (const auto& [key, value] : registered) {
        EXPECT_TRUE(defaults.registeredKeys().contains(key)) << key;
        EXPECT_EQ(defaults.objectForKey(key), value) << key;
    }
    // Absent until written: their absence means something (no hot key recorded, no library
    // chosen, no periodic check, never checked, the alert not suppressed, the first pane).
    for (const char* key :
         {"HotKeys", "iTunesLibraryPath", "UpdateCheckInterval", "UpdateLastCheck",
          "JukeboxAlertSuppress", "FloatAlertSuppress", "Vellicor.prefspanel.recentpage"})
        EXPECT_FALSE(defaults.objectForKey(key).isValid()) << key;
}

TEST(VLPrefsDefaults, TheReadmesSettingsTableListsEveryRegisteredKey)
{
    QFile readme(qEnvironmentVariable("VL_TEST_SOURCE_DIR") + QStringLiteral("/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly)) << readme.fileName().toStdString();
    const QString text = QString::fromUtf8(readme.readAll());
    // The text from the heading to the end of the README is searched. The line break in front
    // keeps a mention of the heading inside a sentence from matching.
    const QString table = text.mid(text.indexOf(QStringLiteral("\n## Settings\n")));
    VLTestHome home;
    VLUserDefaults defaults(VLUserDefaults::standardPath());
    VLPrefsController::initialize(defaults, 0x1058);
    for (const QString& key : defaults.registeredKeys()) {
        if (key == QLatin1String("SnowLeopard")) // computed at every start, not a setting
            continue;
        // The key must open a table row, in code quotes and followed by the next column; a mention
        // in running text does not count.
        EXPECT_TRUE(table.contains(QStringLiteral("\n| `%1` | ").arg(key))) << key.toStdString();
    }
}

TEST(VLPrefsDefaults, SnowLeopardFollowsTheVersionUnlessTheUserStoredOne)
{
    // The values on both sides of the step are tried: 0x105F is still off, 0x1060 is on.
    const std::pair<int, bool> versions[] = {
        {0x1050, false}, {0x105F, false}, {0x1060, true}, {0x1068, true}};
    for (auto [version, expected] : versions) {
        // A new home for each version, because the value stored at the end of a round would
        // otherwise win over the one computed in the next.
        VLTestHome home;
        VLUserDefaults defaults(VLUserDefaults::standardPath());
        VLPrefsController::initialize(defaults, version);
        EXPECT_EQ(defaults.boolForKey("SnowLeopard"), expected) << std::hex << version;
        // The opposite of the computed value is stored, so the two cannot be confused: for 0x1068
        // the computed value is true, NO is stored, and false must be read.
        defaults.setObject("SnowLeopard", expected ? "NO" : "YES");
        EXPECT_EQ(defaults.boolForKey("SnowLeopard"), !expected);
    }
}

TEST(VLPrefsDefaults, AStoredValueWinsOverTheRegisteredOne)
{
    VLTestHome home;
    VLUserDefaults defaults(VLUserDefaults::standardPath());
    VLPrefsController::initialize(defaults, 0x1058);
    // Both values differ from the registered ones, which are true and 10, so a fallback to the
    // defaults would show.
    defaults.setObject("OSDEnabled", false);
    defaults.setObject("AutoTrackingTime", 25);
    // A second object over the same file stands for the next start. Registering the defaults again
    // must leave the stored values in force.
    VLUserDefaults restarted(VLUserDefaults::standardPath());
    VLPrefsController::initialize(restarted, 0x1058);
    EXPECT_FALSE(restarted.boolForKey("OSDEnabled"));
    EXPECT_EQ(restarted.integerForKey("AutoTrackingTime"), 25);
}
