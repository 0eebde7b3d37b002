/*
 * Passes URLs and files to QDesktopServices and follows logind over the system bus. The delay lock
 * goes round in a cycle: taken at construction, dropped once the will-sleep notification has been
 * posted, and requested again on waking. The request is asynchronous, so the lock is held only
 * from the moment the reply is handled in the event loop.
 */
#include "VLQtWorkspace.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>

namespace
{

const QString kLogin1 = QStringLiteral("org.freedesktop.login1");
const QString kLogin1Path = QStringLiteral("/org/freedesktop/login1");
const QString kLogin1Manager = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

VLQtWorkspace::VLQtWorkspace(QDBusConnection systemBus) : mSystemBus(std::move(systemBus))
{
    mSystemBus.connect(kLogin1, kLogin1Path, kLogin1Manager, QStringLiteral("PrepareForSleep"),
                       this, SLOT(prepareForSleep(bool)));
    takeSleepDelayLock();
}

void VLQtWorkspace::takeSleepDelayLock()
{
    // A lock already held is kept; a second request would only replace it.
    if (!mSystemBus.isConnected() || mDelayLock.isValid())
        return;
    QDBusMessage inhibit = QDBusMessage::createMethodCall(kLogin1, kLogin1Path, kLogin1Manager,
                                                          QStringLiteral("Inhibit"));
    // Inhibit takes what, who, why and mode; "delay" postpones sleep for a limited time, where
    // "block" would forbid it.
    inhibit << QStringLiteral("sleep") << QStringLiteral("Vellicor")
            << QStringLiteral("Submitting the last played track") << QStringLiteral("delay");
    auto* watcher = new QDBusPendingCallWatcher(mSystemBus.asyncCall(inhibit), this);
    // The watcher is a child of this object, so the lambda can't run after the workspace is gone.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                // No logind (a container, a bare X session): sleep comes unannounced or not at all.
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    mDelayLock = reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
            });
}

bool VLQtWorkspace::openURL(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool VLQtWorkspace::openFileWithDesktop(const QString& path)
{
    // fromLocalFile keeps characters such as # and % part of the path.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void VLQtWorkspace::prepareForSleep(bool sleeping)
{
    if (sleeping) {
        // Posted while the lock is still held; releasing first would let the machine sleep before
        // the observers have run.
        notificationCenter().post(VLWorkspaceWillSleepNotification);
        mDelayLock = QDBusUnixFileDescriptor(); // closes our end: logind may go on
    } else {
        notificationCenter().post(VLWorkspaceDidWakeNotification);
        takeSleepDelayLock();
    }
}
