#include "VLScrobbleController.h"

#include "VLQtPlaudexExecutor.h"
#include "log/VLLog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <plaudex/Plaudex.h>

namespace
{

PlaudexTrack toPlaudexTrack(const QVariantMap& track)
{
    PlaudexTrack result;
    for (const char* key : {"name", "artist", "album"})
        result[key] = track.value(QString::fromLatin1(key)).toString().toStdString();
    result["length"] = std::int64_t(track.value(QStringLiteral("length")).toLongLong());
    return result;
}

} // namespace

VLScrobbleController::VLScrobbleController(const VLPlatform& platform) : mPlatform(platform) {}

VLScrobbleController::~VLScrobbleController() = default;

QString VLScrobbleController::queueFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Vellicor/scrobble-queue");
}

void VLScrobbleController::awakeFromNib()
{
    const QString queueFile = queueFilePath();
    QDir().mkpath(QFileInfo(queueFile).absolutePath());
    PlaudexSettings settings;
    settings.queueFile = std::filesystem::path(queueFile.toStdString());
    try {
        mScrobbler = std::make_unique<Plaudex>(std::make_shared<VLQtPlaudexExecutor>(), settings);
        mScrobbler->setClientID("vlq", "0.1");
    } catch (const std::exception& error) {
        VLSystemLog(
            VLFormat(QStringLiteral("Error in scrobbler: %@"), QString::fromUtf8(error.what())));
    }
    mCurrentTrack.clear();
}

void VLScrobbleController::relay(const QString& operation, const QVariantMap& track)
{
    if (mObserver)
        mObserver(operation, track);
}

void VLScrobbleController::playTrack(const QVariantMap& track)
{
    relay(QStringLiteral("playTrack"), track);
    if (mScrobbler)
        mScrobbler->playTrack(toPlaudexTrack(track));
    mCurrentTrack = track;
}

void VLScrobbleController::pause()
{
    relay(QStringLiteral("pause"));
    if (mScrobbler)
        mScrobbler->pause();
}

void VLScrobbleController::resume()
{
    relay(QStringLiteral("resume"));
    if (mScrobbler)
        mScrobbler->resume();
}

void VLScrobbleController::stop()
{
    relay(QStringLiteral("stop"));
    if (mScrobbler)
        mScrobbler->stop();
}

void VLScrobbleController::endSession()
{
    ++mEndSessions;
    relay(QStringLiteral("endSession"));
    if (mScrobbler)
        mScrobbler->endSession();
}
