/*
 * Opens the scrobble session and relays playback events to it. awakeFromNib has to run first: it
 * takes the handshake address from the settings and makes the session. Until then, or when the
 * session cannot be made, mScrobbler is null and events go no further than the observer and the
 * status line. Choosing another service replaces the session over the same queue file and then
 * goes through setupScrobbler to log in again.
 */
#include "VLScrobbleController.h"

#include "VLPlaudexClock.h"
#include "VLQtPlaudexExecutor.h"
#include "defaults/VLUserDefaults.h"
#include "input/VLNetwork.h"
#include "keychain/VLKeychain.h"
#include "log/VLLog.h"
#include "network/VLNetworkManagerReachability.h"
#include "polkit/VLPolkitAuthority.h"
#include "text/VLLocalized.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <plaudex/Plaudex.h>

namespace
{

const QString kHandshakeURLKey = QStringLiteral("ScrobblerHandshakeURL");
const QString kLastfmHandshakeURL = QStringLiteral("http://post.audioscrobbler.com");

// A missing text becomes an empty string and a missing length 0, but the number is passed on only
// when it is above zero, so a track without one has no "number" entry at all.
PlaudexTrack toPlaudexTrack(const QVariantMap& track)
{
    PlaudexTrack result;
    for (const char* key : {"name", "artist", "album"})
        result[key] = track.value(QString::fromLatin1(key)).toString().toStdString();
    result["length"] = std::int64_t(track.value(QStringLiteral("length")).toLongLong());
    if (const qint64 number = track.value(QStringLiteral("number")).toLongLong(); number > 0)
        result["number"] = std::int64_t(number);
    return result;
}

} // namespace

VLScrobbleController::VLScrobbleController(const VLPlatform& platform) : mPlatform(platform) {}

VLScrobbleController::~VLScrobbleController()
{
    // The monitor reports to this controller: it goes first.
    mNetwork.reset();
}

void VLScrobbleController::setKeychain(std::unique_ptr<VLKeychain> keychain)
{
    mKeychain = std::move(keychain);
}

void VLScrobbleController::setReachability(std::unique_ptr<VLReachability> reachability)
{
    mReachability = std::move(reachability);
}

void VLScrobbleController::setAuthority(std::unique_ptr<VLPolkitAuthority> authority)
{
    mAuthority = std::move(authority);
}

VLKeychain& VLScrobbleController::keychain()
{
    // Opened at first use unless setKeychain supplied one. The notice about a store that does not
    // last is given at that moment and not on later calls.
    if (!mKeychain) {
        mKeychain = VLKeychain::desktopKeychain();
        if (!mKeychain->isPersistent()) {
            const char* text =
                "No keyring (Secret Service): the password is kept for this run only";
            setStatus(text);
            log(VLLocalized(text));
        }
    }
    return *mKeychain;
}

QString VLScrobbleController::queueFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Vellicor/scrobble-queue");
}

QString VLScrobbleController::handshakeURLSetting(const VLUserDefaults& defaults)
{
    // Strict mode rejects malformed text instead of repairing it. An empty setting, a name without
    // a scheme and an ftp address all end in the Last.fm default.
    const QUrl url(defaults.stringForKey(kHandshakeURLKey), QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty() &&
        (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        return url.toString();
    return kLastfmHandshakeURL;
}

void VLScrobbleController::awakeFromNib()
{
    if (!mReachability)
        mReachability = std::make_unique<VLNetworkManagerReachability>();
    mNetwork = std::make_unique<VLNetwork>(*this, *mReachability, mPlatform.workspace);
    // Must be set before createScrobbler, which copies it into the session's settings.
    mHandshakeURL = handshakeURLSetting(mPlatform.defaults);
    createScrobbler();
    mOldUsername = userName();
    mCurrentTrack.clear();
    // Plays left from an earlier run: shown, not logged as new.
    mWaitingPlays = mScrobbler ? mScrobbler->queuedRequestCount() : 0;
    showStatus();
}

void VLScrobbleController::createScrobbler()
{
    const QString queueFile = queueFilePath();
    // Makes the folder and its parents at the first start; an existing folder is left as it is.
    QDir().mkpath(QFileInfo(queueFile).absolutePath());
    PlaudexSettings settings;
    settings.queueFile = std::filesystem::path(queueFile.toStdString());
    settings.handshakeURL = mHandshakeURL.toStdString();
    settings.clock = std::make_shared<VLPlaudexClock>(mPlatform.clock);
    // A session that cannot be made is logged and leaves mScrobbler null, and the program goes on
    // without it. For this reason the other methods test mScrobbler before they use it.
    try {
        mScrobbler = std::make_unique<Plaudex>(std::make_shared<VLQtPlaudexExecutor>(), settings);
        mScrobbler->setDelegate(makeDelegate());
        mScrobbler->setClientID("vlq", "0.1");
    } catch (const std::exception& error) {
        VLSystemLog(
            VLFormat(QStringLiteral("Error in scrobbler: %@"), QString::fromUtf8(error.what())));
    }
}

void VLScrobbleController::setHandshakeURL(const QString& url)
{
    try {
        mPlatform.defaults.setObject(kHandshakeURLKey, url);
    } catch (const std::exception&) {
        // Kept for this run; written with the next change.
    }
    // Read back through the settings check, so text that is not an http(s) address counts as
    // Last.fm's here and is never handed to a session.
    const QString effective = handshakeURLSetting(mPlatform.defaults);
    if (effective == mHandshakeURL)
        return;
    mHandshakeURL = effective;
    if (mScrobbler) {
        // The old session is ended and destroyed before the new one is made, because both use the
        // same queue file.
        mScrobbler->endSession();
        mScrobbler.reset(); // its queue is in the queue file, read back by the next session
    }
    createScrobbler();
    // The refusal came from the old service. It has to be cleared before setupScrobbler, which
    // would otherwise stop short of the login. Passing this as the sender, not the check box,
    // means that empty fields raise no alert.
    mPasswordRefused = false;
    setupScrobbler(this);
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
    // The session's callbacks run later from the main loop, so nowPlayingPosted finds this track
    // here and not the one before it.
    mCurrentTrack = track;
    showWaitingPlays();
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
    showWaitingPlays();
}

void VLScrobbleController::endSession()
{
    // Counted before the observer is told, so a call counts even when the observer throws or there
    // is no session.
    ++mEndSessions;
    relay(QStringLiteral("endSession"));
    if (mScrobbler)
        mScrobbler->endSession();
    showWaitingPlays();
}
