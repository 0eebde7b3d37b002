#pragma once

#include "VLWorkspace.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

// The desktop through Qt: URLs and files open with the desktop's handlers; logind's
// PrepareForSleep signal on the system bus becomes the sleep and wake notifications. While awake
// it holds a logind delay inhibitor, so that the observers of the will-sleep notification (the
// scrobble session ending) run before the machine sleeps; the lock is released as soon as they
// return (logind itself stops waiting after its InhibitDelayMaxSec) and taken again on waking.
class VLQtWorkspace : public QObject, public VLWorkspace
{
    Q_OBJECT
public:
    explicit VLQtWorkspace(QDBusConnection systemBus = QDBusConnection::systemBus());

    bool openURL(const QUrl& url) override;

protected:
    bool openFileWithDesktop(const QString& path) override;

private slots:
    void prepareForSleep(bool sleeping);

private:
    void takeSleepDelayLock();

    QDBusConnection mSystemBus;
    QDBusUnixFileDescriptor mDelayLock;
};
