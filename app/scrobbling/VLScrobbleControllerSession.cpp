// The scrobble session's callbacks: the status line, the warning sign and the log.
#include "VLScrobbleController.h"
#include "log/VLLog.h"
#include "text/VLLocalized.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <plaudex/Plaudex.h>

namespace
{

// A reply's text as the log shows it.
QString replyText(const std::optional<std::string>& reply)
{
    // No text and an empty text are kept apart: the first is logged as "(not UTF-8)", the second
    // as nothing.
    return reply ? QString::fromStdString(*reply) : QStringLiteral("(not UTF-8)");
}

// The date as the log writes it: 2026-12-16 14:09:00 +0100.
QString logDate(const QDateTime& now)
{
    // The offset in minutes loses its sign before it is split, as the remainder of a negative
    // number would carry a second minus. An offset of -12600 seconds gives -210 minutes, magnitude
    // 210, and so "-0330".
    const int offset = now.offsetFromUtc() / 60;
    const int magnitude = offset < 0 ? -offset : offset;
    return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) +
           QLatin1Char(offset < 0 ? '-' : '+') +
           QStringLiteral("%1%2")
               .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
               .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

PlaudexDelegate VLScrobbleController::makeDelegate()
{
    // Every outcome may change the plays waiting or the reason they wait: shown after each.
    auto reply = [this](void (VLScrobbleController::*handler)(const Reply&)) {
        // The handler pointer is copied into the inner function, because the outer one has
        // returned long before the session calls. showWaitingPlays comes after the handler so that
        // it sees the flags the handler sets.
        return [this, handler](const Reply& r) {
            (this->*handler)(r);
            showWaitingPlays();
        };
    };
    PlaudexDelegate d;
    d.handshakeResponseReceived = reply(&VLScrobbleController::handshakeResponseReceived);
    d.scrobblerReady = [this](const std::map<std::string, std::string>&) {
        scrobblerReady();
        showWaitingPlays();
    };
    d.handshakeResponseBanned = reply(&VLScrobbleController::handshakeResponseBanned);
    d.handshakeResponseBadAuth = reply(&VLScrobbleController::handshakeResponseBadAuth);
    d.handshakeResponseFailed = reply(&VLScrobbleController::handshakeResponseFailed);
    d.nowPlayingPosted = reply(&VLScrobbleController::nowPlayingPosted);
    d.nowPlayingFailed = reply(&VLScrobbleController::nowPlayingFailed);
    d.submissionPosted = reply(&VLScrobbleController::submissionPosted);
    d.submissionFailed = reply(&VLScrobbleController::submissionFailed);
    d.sessionEnded = [this] {
        sessionEnded();
        showWaitingPlays();
    };
    d.scrobblerError = [this](const PlaudexError& e) {
        scrobblerError(e.localizedDescription);
        showWaitingPlays();
    };
    return d;
}

void VLScrobbleController::setStatus(const char* text)
{
    mStatus = VLLocalized(text);
    showStatus();
}

QString VLScrobbleController::statusBase() const
{
    // Until the first setStatus mStatus is empty and the label's own text is used. showStatus may
    // already have put a line about waiting plays under it, so only the first line is taken;
    // otherwise each refresh would add another.
    if (!mStatus.isEmpty() || !statusMessage)
        return mStatus;
    return statusMessage->text().section(QLatin1Char('\n'), 0, 0); // the box's first text
}

void VLScrobbleController::showStatus()
{
    if (!statusMessage)
        return;
    const QString base = statusBase();
    statusMessage->setText(mWaitingPlays == 0
                               ? base
                               : base + QLatin1Char('\n') + waitingText(mWaitingPlays));
}

void VLScrobbleController::showWarning(bool shown)
{
    if (warningSign)
        warningSign->setVisible(shown);
}

void VLScrobbleController::log(const QString& message)
{
    const QString line =
        VLFormat(QStringLiteral("%@: %@\n"), logDate(QDateTime::currentDateTime()), message);
    // Called before the test for a view, so a message reaches VLLog even when there is no log
    // window. The date is added only to the window's line.
    VLLog(2, VLFormat(QStringLiteral("Scrobbler: %@"), message));
    if (!logView)
        return;
    // textCursor() returns a copy. Inserting moves that copy past the new line, and setting it
    // back makes the next message follow this one.
    QTextCursor cursor = logView->textCursor();
    cursor.insertText(line);
    logView->setTextCursor(cursor);
}

void VLScrobbleController::handshakeResponseReceived(const Reply&)
{
    // A reply to the handshake is not yet a login: "Connected" waits for scrobblerReady.
    setStatus("Connecting...");
}

void VLScrobbleController::scrobblerReady()
{
    // A login shows that the service answers again, so an earlier failure no longer counts. The
    // warning sign is not touched here; sessionEnded hides it.
    mServiceFailed = false;
    setStatus("Connected");
    log(VLFormat(VLLocalized("Logged in as %@"), userName()));
}

void VLScrobbleController::handshakeResponseBanned(const Reply&)
{
    setStatus("Not connected");
    showWarning(true);
    log(VLFormat(VLLocalized("User %@ is BANNED!"), userName()));
}

void VLScrobbleController::handshakeResponseBadAuth(const Reply&)
{
    // From now on setupScrobbler returns before the login, so a network that comes back does not
    // send the same password again.
    mPasswordRefused = true;
    setStatus("Not connected");
    showWarning(true);
    log(VLLocalized("Bad authentication. Check username and password."));
}

void VLScrobbleController::handshakeResponseFailed(const Reply& reply)
{
    // Unlike a refused password, this flag does not hold back later logins: setupScrobbler does
    // not look at it.
    mServiceFailed = true;
    setStatus("Not connected");
    showWarning(true);
    log(VLFormat(VLLocalized("General failure, please try again later. Server response: %@"),
                 replyText(reply)));
}

void VLScrobbleController::nowPlayingPosted(const Reply&)
{
    // The reply is not used; the names come from the last track given to playTrack.
    log(VLFormat(VLLocalized("Now Playing: %@ (%@)"), mCurrentTrack.value(QStringLiteral("name")),
                 mCurrentTrack.value(QStringLiteral("artist"))));
}

void VLScrobbleController::nowPlayingFailed(const Reply& reply)
{
    // Only the now-playing notice failed, so the status text and mServiceFailed stay as they are.
    showWarning(true);
    log(VLFormat(VLLocalized("Now Playing update failed. Server response: %@"), replyText(reply)));
}

void VLScrobbleController::submissionPosted(const Reply&)
{
    // An accepted submission clears the failure just as a login does, without waiting for a new
    // session.
    mServiceFailed = false;
    log(VLLocalized("Submitted song"));
}

void VLScrobbleController::submissionFailed(const Reply& reply)
{
    mServiceFailed = true;
    showWarning(true);
    log(VLFormat(VLLocalized("Submission failed. Server response: %@"), replyText(reply)));
}

void VLScrobbleController::sessionEnded()
{
    // Read before setStatus overwrites it. "Logged out" is logged only for a session that showed
    // "Connected", so one that ends after a failed handshake adds no such line. The comparison
    // uses the translated text because that is what setStatus stores.
    const bool wasConnected = statusMessage && statusBase() == VLLocalized("Connected");
    setStatus("Not connected");
    showWarning(false);
    if (wasConnected)
        log(VLLocalized("Logged out"));
}

void VLScrobbleController::scrobblerError(const std::string& description)
{
    // Counts as a failure of the service, but the description goes to the log alone; neither the
    // status text nor the warning sign is changed here.
    mServiceFailed = true;
    log(QString::fromStdString(description));
}
