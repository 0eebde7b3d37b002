#pragma once

#include "notifications/VLNotificationCenter.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <map>

inline const QString VLWorkspaceDidLaunchApplicationNotification =
    QStringLiteral("NSWorkspaceDidLaunchApplicationNotification");
inline const QString VLWorkspaceDidTerminateApplicationNotification =
    QStringLiteral("NSWorkspaceDidTerminateApplicationNotification");
inline const QString VLWorkspaceWillSleepNotification =
    QStringLiteral("NSWorkspaceWillSleepNotification");
inline const QString VLWorkspaceDidWakeNotification =
    QStringLiteral("NSWorkspaceDidWakeNotification");
// User-info keys of the launch and quit notifications.
inline const QString VLApplicationBundleIdentifierKey =
    QStringLiteral("NSApplicationBundleIdentifier");
inline const QString VLApplicationNameKey = QStringLiteral("NSApplicationName");

// The desktop around the program: opening URLs and files, and the workspace notifications
// (applications launching and quitting, the machine going to sleep and waking). Main thread only.
class VLWorkspace
{
public:
    using Opener = std::function<bool(const QString& path)>;

    virtual ~VLWorkspace() = default;

    virtual bool openURL(const QUrl& url) = 0;
    // Opens `path` with the application called `application`: one that runs inside this process
    // and registered under that name gets the path; otherwise the desktop's default handler.
    bool openFile(const QString& path, const QString& application);

    void registerApplication(const QString& name, Opener opener);
    void unregisterApplication(const QString& name);

    VLNotificationCenter& notificationCenter() { return mCenter; }

    void postApplicationDidLaunch(const QString& bundleIdentifier, const QString& name);
    void postApplicationDidTerminate(const QString& bundleIdentifier, const QString& name);

protected:
    virtual bool openFileWithDesktop(const QString& path) = 0;

private:
    VLNotificationCenter mCenter;
    std::map<QString, Opener> mApplications;
};
