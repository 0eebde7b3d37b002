#include "VLQtWorkspace.h"

#include <QDBusConnection>
#include <QDesktopServices>

VLQtWorkspace::VLQtWorkspace()
{
    QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(prepareForSleep(bool)));
}

bool VLQtWorkspace::openURL(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool VLQtWorkspace::openFileWithDesktop(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void VLQtWorkspace::prepareForSleep(bool sleeping)
{
    notificationCenter().post(sleeping ? VLWorkspaceWillSleepNotification
                                       : VLWorkspaceDidWakeNotification);
}
