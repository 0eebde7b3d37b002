#include "VLPrefsController.h"
#include "defaults/VLUserDefaults.h"

#include <QDateTime>

std::vector<std::pair<QString, QVariant>> VLPrefsController::defaultsTable(int systemVersion)
{
    const QString yes = QStringLiteral("YES");
    const QString no = QStringLiteral("NO");
    // Registered from "May 27, 2009 0:00:00 PM": noon, local time.
    const QDateTime lastCrashCheck(QDate(2009, 5, 27), QTime(12, 0));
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
    };
}

void VLPrefsController::initialize(VLUserDefaults& defaults, int systemVersion)
{
    defaults.registerDefaults(defaultsTable(systemVersion));
}
