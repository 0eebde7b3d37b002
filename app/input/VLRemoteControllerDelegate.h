#pragma once

#include <QString>

class VLImageFlowBrowser;

// What the remote controller asks of the main controller (which implements it). Main thread.
class VLRemoteControllerDelegate
{
public:
    virtual ~VLRemoteControllerDelegate() = default;
    // Runs a named command ("PlayPause", "NextTrack", ...).
    virtual void performHotkeyAction(const QString& command) = 0;
    // The cover-flow view, which the remote steers in full screen.
    virtual VLImageFlowBrowser* imageFlowBrowser() = 0;
};
