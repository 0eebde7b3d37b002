#pragma once

#include "VLDesktopNotifier.h"

#include <QDBusConnection>
#include <QObject>

// Desktop notices through the freedesktop notification service (org.freedesktop.Notifications
// on the session bus). Notices of the same name replace each other on screen, so a run of track
// changes leaves one notice, not a stack. The icon travels as the notice's "image-data".
class VLFreedesktopNotifier : public QObject, public VLDesktopNotifier
{
    Q_OBJECT
public:
    explicit VLFreedesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(),
                                   QString applicationName = QStringLiteral("Vellicor"));

    void post(const VLDesktopNotice& notice) override;
    // Posts whose answer from the service has not come back yet.
    int pendingPosts() const { return mPending; }

private:
    QDBusConnection mBus;
    QString mApplicationName;
    QMap<QString, uint> mShownIds; // notice name -> id of the notice on screen
    int mPending = 0;
};
