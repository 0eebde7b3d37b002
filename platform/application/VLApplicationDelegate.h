#pragma once

#include <QStringList>

// The application's life-cycle events. Every callback is optional: the defaults do nothing
// (and answer YES to a reopen). Called on the main thread.
class VLApplicationDelegate
{
public:
    virtual ~VLApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching() {}
    virtual void applicationWillTerminate() {}
    virtual void applicationWillHide() {}
    virtual void applicationDidHide() {}
    virtual void applicationDidResignActive() {}
    // A second start of the program without files: the running one is asked to come forward.
    virtual bool applicationShouldHandleReopen(bool hasVisibleWindows)
    {
        (void)hasVisibleWindows;
        return true;
    }
    // A second start of the program with file arguments hands them over.
    virtual void applicationOpenFiles(const QStringList& paths) { (void)paths; }
};
