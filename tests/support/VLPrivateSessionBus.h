#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

// A D-Bus session bus of its own for one test: a dbus-daemon started for the test and stopped
// with the object. connection() is a fresh connection to it under `connectionName`.
class VLPrivateSessionBus
{
public:
    VLPrivateSessionBus();
    ~VLPrivateSessionBus();

    bool isRunning() const { return !mAddress.isEmpty(); }
    QString address() const { return mAddress; }
    QDBusConnection connect(const QString& connectionName) const;

private:
    QProcess mDaemon;
    QString mAddress;
    QStringList mConnections;
};
