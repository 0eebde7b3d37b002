/*
 * Fetches a small JSON feed, compares the version in it with the running one and reports the
 * outcome through signals. A check starts from the schedule or from a direct call, runs
 * asynchronously and ends in finish(), whether it succeeds or not. The pending reply doubles as
 * the busy flag, so at most one request is under way. The time of the last check lives in the
 * settings, which lets the interval span several runs of the program.
 */
#include "VLUpdateChecker.h"

#include "VLPrefsController.h"
#include "defaults/VLUserDefaults.h"
#include "log/VLLog.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QVersionNumber>

namespace
{

// Also the finest step of the schedule: with an interval of 1800 seconds the timer still looks
// only once an hour.
constexpr double kScheduleLookInterval = 3600; // seconds
constexpr int kTransferTimeoutMs = 20000;

// Used for the feed's address and for the page named in the feed, so other schemes, such as file:,
// are turned away in both places.
bool isWebPage(const QUrl& url)
{
    return url.isValid() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           !url.host().isEmpty();
}

} // namespace

VLUpdateChecker::VLUpdateChecker(const VLPlatform& platform, QString currentVersion)
    : mPlatform(platform), mCurrentVersion(std::move(currentVersion)),
      mNetwork(std::make_unique<QNetworkAccessManager>())
{
}

VLUpdateChecker::~VLUpdateChecker()
{
    if (mTimer)
        mTimer->invalidate();
    if (mReply) {
        // abort() emits finished at once, which would run replyFinished on an object being
        // destroyed; hence the disconnect first.
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
    }
}

void VLUpdateChecker::startSchedule()
{
    if (mStarted)
        return;
    mStarted = true;
    // The startup setting ignores the interval; without it the first look follows the same rule as
    // the hourly ones.
    if (mPlatform.defaults.boolForKey(VLCheckForUpdatesAtStartupKey))
        checkNow();
    else
        checkIfDue();
    mTimer = mPlatform.clock.scheduledTimer(kScheduleLookInterval, true,
                                            [this](VLTimer&) { checkIfDue(); });
}

void VLUpdateChecker::checkIfDue()
{
    const qint64 interval = mPlatform.defaults.integerForKey(VLUpdateCheckIntervalKey);
    // An interval of zero or less turns the periodic checks off; the startup check and direct
    // calls still work.
    if (interval <= 0)
        return;
    const QDateTime last = mPlatform.defaults.objectForKey(VLUpdateLastCheckKey).toDateTime();
    // With an interval of 86400, a check 90000 seconds ago is due and one 3600 seconds ago is not.
    // Without a valid last time the check is due at once.
    if (!last.isValid() || last.secsTo(QDateTime::currentDateTimeUtc()) >= interval)
        checkNow();
}

void VLUpdateChecker::checkNow()
{
    if (mReply)
        return;
    const QUrl feed(mPlatform.defaults.stringForKey(VLUpdateFeedURLKey));
    if (!isWebPage(feed)) {
        finish(tr("No release feed is set."));
        return;
    }
    // The time is noted before the request, so a feed that cannot be reached is also left alone
    // until the interval has passed.
    try {
        mPlatform.defaults.setObject(VLUpdateLastCheckKey, QDateTime::currentDateTimeUtc());
    } catch (const std::exception&) {
        // The next start checks again.
    }
    QNetworkRequest request(feed);
    request.setTransferTimeout(kTransferTimeoutMs);
    // Follows redirects, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Vellicor/%1").arg(mCurrentVersion));
    mReply = mNetwork->get(request);
    connect(mReply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        // Stops an oversized feed during the transfer. The abort arrives in replyFinished as an
        // error, so the user gets the message for an unreachable feed.
        if (received > kMaxFeedSize && mReply)
            mReply->abort();
    });
    connect(mReply, &QNetworkReply::finished, this, &VLUpdateChecker::replyFinished);
}

void VLUpdateChecker::replyFinished()
{
    QNetworkReply* reply = mReply;
    // Cleared before any signal goes out, so isChecking() is false in the slots and they may start
    // a new check.
    mReply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        VLLogf(1, QStringLiteral("Update check: %@"), reply->errorString());
        finish(tr("The release feed could not be reached."));
        return;
    }
    // One byte more than allowed is read to tell a full feed from an oversized one: 65536 bytes
    // pass, 65537 do not.
    const QByteArray body = reply->read(kMaxFeedSize + 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    const QJsonObject feed = document.object();
    const QString version = feed.value(QStringLiteral("version")).toString();
    const QVersionNumber latest = QVersionNumber::fromString(version);
    const QUrl page(feed.value(QStringLiteral("url")).toString());
    if (body.size() > kMaxFeedSize || error.error != QJsonParseError::NoError ||
        !document.isObject() || latest.isNull() || !isWebPage(page)) {
        finish(tr("The release feed could not be read."));
        return;
    }
    // Versions compare number by number, not as text, so 1.10.0 is newer than 1.9.0.
    if (latest > QVersionNumber::fromString(mCurrentVersion)) {
        emit updateAvailable(latest.toString(), page);
        finish(
            tr("Vellicor %1 is available (you have %2).").arg(latest.toString(), mCurrentVersion));
        return;
    }
    finish(tr("Vellicor %1 is the newest version.").arg(mCurrentVersion));
}

void VLUpdateChecker::finish(const QString& message)
{
    emit checkFinished(message);
}
