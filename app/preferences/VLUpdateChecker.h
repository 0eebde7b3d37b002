#pragma once

#include "VLPlatform.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class VLTimer;

// The update check: reads the release feed named by the setting "UpdateFeedURL" (a JSON object
// {"version": "1.2.0", "url": "https://..."}) and tells whether a newer version than the running
// one exists, with the page that describes it. It never downloads or runs anything: packages
// come from the user's package manager. Scheduled by the updater's settings: at every start
// ("CheckForUpdatesAtStartup") or once the interval ("UpdateCheckInterval", seconds) has passed
// since the last check ("UpdateLastCheck"). Main thread only.
class VLUpdateChecker : public QObject
{
    Q_OBJECT
public:
    VLUpdateChecker(const VLPlatform& platform, QString currentVersion);
    ~VLUpdateChecker() override;

    // Checks now if the schedule says so, and looks again every hour.
    void startSchedule();
    // Checks now; the result comes with checkFinished. A check in progress is not repeated.
    void checkNow();
    bool isChecking() const { return mReply != nullptr; }

    // The feed's largest accepted size, in bytes.
    static constexpr qint64 kMaxFeedSize = 64 * 1024;

signals:
    // The message for the user: a newer version, the newest already, or why the check failed.
    void checkFinished(const QString& message);
    // A newer version exists; `page` (http or https) describes it. Emitted before checkFinished.
    void updateAvailable(const QString& version, const QUrl& page);

private:
    void checkIfDue();
    void replyFinished();
    void finish(const QString& message);

    VLPlatform mPlatform;
    QString mCurrentVersion;
    std::unique_ptr<QNetworkAccessManager> mNetwork;
    QNetworkReply* mReply = nullptr;
    std::shared_ptr<VLTimer> mTimer;
    bool mStarted = false;
};

inline const QString VLUpdateFeedURLKey = QStringLiteral("UpdateFeedURL");
inline const QString VLUpdateLastCheckKey = QStringLiteral("UpdateLastCheck");
