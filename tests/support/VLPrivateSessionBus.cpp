/*
 * Runs a dbus-daemon as a child process, takes its address from the first line it prints and opens
 * named connections to it. The names are collected so that the destructor can drop them from Qt's
 * registry before it stops the daemon.
 */
#include "VLPrivateSessionBus.h"

VLPrivateSessionBus::VLPrivateSessionBus()
{
    mDaemon.setProgram(QStringLiteral("dbus-daemon"));
    mDaemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                          QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    mDaemon.start();
    if (!mDaemon.waitForStarted(10000))
        return;
    // Waits for a whole line; when nothing arrives within ten seconds the address stays empty and
    // isRunning() is false.
    while (!mDaemon.canReadLine() && mDaemon.waitForReadyRead(10000)) {
    }
    mAddress = QString::fromUtf8(mDaemon.readLine()).trimmed();
}

VLPrivateSessionBus::~VLPrivateSessionBus()
{
    for (const QString& name : mConnections)
        QDBusConnection::disconnectFromBus(name);
    mDaemon.terminate();
    mDaemon.waitForFinished(5000);
}

QDBusConnection VLPrivateSessionBus::connect(const QString& connectionName) const
{
    const_cast<QStringList&>(mConnections).append(connectionName);
    return QDBusConnection::connectToBus(mAddress, connectionName);
}
