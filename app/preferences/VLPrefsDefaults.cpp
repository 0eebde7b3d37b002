/*
 * Builds the table of values that settings have before the user changes them and registers it with
 * the settings store. The table is made anew on each call because one entry depends on the system
 * version passed in. Other code reads these settings by the same keys, so the registration has to
 * come before the first read; the update checker, for one, reads its startup setting as soon as
 * its schedule starts.
 */
#include "VLPrefsController.h"
#include "VLUpdateChecker.h"
#include "defaults/VLUserDefaults.h"

#include <QDateTime>

// Each pair is a key and its first value. Keys that other files share come from constants, while
// the rest are spelled here and must match their readers letter for letter.
std::vector<std::pair<QString, QVariant>> VLPrefsController::defaultsTable(int systemVersion)
{
    // Switches are kept as the strings "YES" and "NO", not as bool variants, so a reader has to go
    // through a conversion such as boolForKey.
    const QString yes = QStringLiteral("YES");
    const QString no = QStringLiteral("NO");
    // Registered from "May 27, 2009 0:00:00 PM": noon, local time.
    const QDateTime lastCrashCheck(QDate(2009, 5, 27), QTime(12, 0));
    // The type of each value matters as well as the number: 10.0 and 0.5 are stored as doubles, 5
    // and 64 as integers. The "SnowLeopard" entry compares the version as a hexadecimal number:
    // 0x105F gives "NO" and 0x1060 gives "YES". A key left out on purpose needs a reader that
    // copes with its absence, as awakeHotKeys does when "HotKeys" has no entries.
    return {
        {QStringLiteral("SortByAlbum"), no},
        {QStringLiteral("DeskArtEnabled"), yes},
        {QStringLiteral("DeskArtFraction"), 1.5},
        {QStringLiteral("AutoTrackingTime"), 10.0},
        {VLUpdateScheduleKey, 0},
        {QStringLiteral("CacheManagerBehavior"), 1},
        {VLCheckForUpdatesAtStartupKey, yes},
        {QStringLiteral("NowPlayingBoxHidden"), no},
        {QStringLiteral("ShowStatusItem"), yes},
        {QStringLiteral("AutoRevealCurrentAlbum"), yes},
        {QStringLiteral("ListenToRemoteInFullscreenOnly"), yes},
        {QStringLiteral("FloatOnTop"), no},
        {QStringLiteral("ShowMainWindowOnLaunch"), yes},
        {QStringLiteral("OSDEnabled"), yes},
        {QStringLiteral("LastFMScrobblingEnabled"), no},
        {QStringLiteral("AutoHideDeskArt"), no},
        {QStringLiteral("AutoHideDeskArtTime"), 5},
        {QStringLiteral("StatusBarControlsEnabled"), yes},
        {QStringLiteral("DeskControlsDisplayMethod"), 0},
        {QStringLiteral("RevealNowPlayingOnTrackChange"), yes},
        {QStringLiteral("JukeBoxModeEnabled"), no},
        {QStringLiteral("ClearSearchStringOnSelection"), no},
        {QStringLiteral("HideTrackListOnSelection"), no},
        {QStringLiteral("QuitWhenITunesQuits"), no},
        {QStringLiteral("DeskArtMovable"), yes},
        {QStringLiteral("PopUpDelay"), 0.5},
        {QStringLiteral("ImageFlowFont"), QStringLiteral("Verdana")},
        {VLFeedbackLastCrashCheckKey, lastCrashCheck},
        {QStringLiteral("SnowLeopard"), systemVersion > 0x105F ? yes : no},
        // Then the settings of the desktop's devices, services and players.
        // "HotKeys", "iTunesLibraryPath", "UpdateCheckInterval", "UpdateLastCheck", the alerts'
        // suppressions and the preferences pane shown last stay unregistered: absent until
        // written (the hot keys' own defaults are their recorders' first combinations).
        {VLTrackChangeNoticeKey, 0},
        {QStringLiteral("ImageFlowCacheSize"), 64},
        {QStringLiteral("LastFMUsername"), QString()},
        {QStringLiteral("ScrobblerHandshakeURL"), QStringLiteral("http://post.audioscrobbler.com")},
        {VLUpdateFeedURLKey, QString()},
        {VLUIElementKey, no},
        {QStringLiteral("MusicFolderLocations"), QVariantMap()},
        {QStringLiteral("RemoteInputDevice"), QString()},
        {QStringLiteral("RemoteDriverDownloadURL"),
         QStringLiteral("https://vellicor.org/support/remote/70-vellicor-remote.rules")},
        {QStringLiteral("RemoteDriverInfoURL"),
         QStringLiteral("https://vellicor.org/support/remote/")},
        {QStringLiteral("SilentPlayback"), no},
        {QStringLiteral("AudioSink"), QString()},
        {QStringLiteral("PlayerBusName"), QStringLiteral("embedded")},
        {QStringLiteral("HomePageURL"), QStringLiteral("https://vellicor.org/")},
    };
}

// Registers the values instead of setting them one by one, so they serve as fallbacks and are not
// recorded as choices of the user.
void VLPrefsController::initialize(VLUserDefaults& defaults, int systemVersion)
{
    defaults.registerDefaults(defaultsTable(systemVersion));
}
