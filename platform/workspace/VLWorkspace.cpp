/*
 * Routes a file to an opener registered in this process or else to the desktop, and posts
 * application launches and quits with identifier and name as user info. Registering a name again
 * replaces its opener, and removing an unknown name does nothing.
 */
#include "VLWorkspace.h"

bool VLWorkspace::openFile(const QString& path, const QString& application)
{
    auto found = mApplications.find(application);
    // The opener's answer is final: when it returns false, the desktop's handler isn't tried.
    if (found != mApplications.end())
        return found->second(path);
    return openFileWithDesktop(path);
}

void VLWorkspace::registerApplication(const QString& name, Opener opener)
{
    mApplications[name] = std::move(opener);
}

void VLWorkspace::unregisterApplication(const QString& name)
{
    mApplications.erase(name);
}

void VLWorkspace::postApplicationDidLaunch(const QString& bundleIdentifier, const QString& name)
{
    mCenter.post(
        VLWorkspaceDidLaunchApplicationNotification, {},
        {{VLApplicationBundleIdentifierKey, bundleIdentifier}, {VLApplicationNameKey, name}});
}

void VLWorkspace::postApplicationDidTerminate(const QString& bundleIdentifier, const QString& name)
{
    mCenter.post(
        VLWorkspaceDidTerminateApplicationNotification, {},
        {{VLApplicationBundleIdentifierKey, bundleIdentifier}, {VLApplicationNameKey, name}});
}
