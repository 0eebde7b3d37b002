#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class VLUserDefaults;

// The preferences controller. Its class initialiser registers the program's settings table
// before anything reads a setting.
class VLPrefsController
{
public:
    // The registered defaults in their order of registration; "SnowLeopard" is "YES" when
    // `systemVersion` (e.g. 0x1058 for 10.5.8) is greater than 0x105F.
    static std::vector<std::pair<QString, QVariant>> defaultsTable(int systemVersion);
    // Registers the table with `defaults`. Runs once, at start-up, before any setting is read.
    static void initialize(VLUserDefaults& defaults, int systemVersion);
};

// Keys of settings that belong to the software updater and feedback reporter.
inline const QString VLUpdateScheduleKey = QStringLiteral("UpdateSchedule");
inline const QString VLCheckForUpdatesAtStartupKey = QStringLiteral("CheckForUpdatesAtStartup");
inline const QString VLUpdateCheckIntervalKey = QStringLiteral("UpdateCheckInterval");
inline const QString VLFeedbackLastCrashCheckKey = QStringLiteral("FeedbackLastCrashCheck");
